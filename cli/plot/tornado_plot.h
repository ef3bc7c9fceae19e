// The tornado chart of the sensitivity: one row per parameter, the largest
// swing of the chosen case's output on top, bars from the base output to the
// outputs at p(1 - r) and p(1 + r), a side outside the physical range hatched
// and a side that faults shaded across its row, each with a legend entry;
// drawn with Qt Charts into a PNG or SVG file without any display.
#pragma once

#include "cli/plot/plot_format.h"
#include "figures/tornado_rows.h"
#include "cli/program/text_files.h"

#include <optional>
#include <string>

namespace feedzone::cli {

std::optional<FileFailure> WriteTornadoPlot(const std::string& fileName, PlotFormat format, const TornadoChart& chart);

} // namespace feedzone::cli
