// The picture of an operating map: one case's quantity as colours with labelled
// contour lines, the points where the run faults, is rejected or ends outside
// the physical range in greys with a legend, a colour bar, and the zone's limit
// where an axis is PR or LD; painted with QPainter into a PNG or an SVG file
// without any display.
#pragma once

#include "analysis/operating_map.h"
#include "figures/map_picture.h"
#include "cli/plot/sweep_plot.h"
#include "cli/program/text_files.h"

#include <cstddef>
#include <optional>
#include <string>

namespace feedzone::cli {

struct MapPlotTitle {
    std::size_t caseIndex = 0;
    MapQuantity quantity = MapQuantity::Output;
};

std::optional<FileFailure> WriteMapPlot(const std::string& fileName, PlotFormat format, const MapRequest& request,
                                        const MapPlotTitle& title, const MapPicture& picture);

} // namespace feedzone::cli
