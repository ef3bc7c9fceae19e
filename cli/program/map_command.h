// feedzone-cli map: two parameters over a grid, every point through the batch
// evaluation, the CSV streamed chunk by chunk, and on request a colour map of
// one case's quantity.
#pragma once

#include "analysis/operating_map.h"
#include "cli/program/command_arguments.h"
#include "cli/program/command_line.h"

#include <optional>

namespace feedzone::cli {

// Everything a map needs, read and checked before any point is computed.
struct MapPlan {
    MapRequest request;
    std::size_t caseIndex = 0;
    MapQuantity quantity = MapQuantity::Output;
    std::optional<double> bulkDensity;
    std::optional<PlotFormat> plotFormat;
};

// The plan of the command's map, or the first fault in the order of the
// arguments: the parameters, the counts of steps, the plot's file name, the
// bulk density and the quantity, the values, then the ranges.
std::variant<MapPlan, ArgumentFault> PlanMap(const MapCommand& command, char decimalSeparator);

} // namespace feedzone::cli
