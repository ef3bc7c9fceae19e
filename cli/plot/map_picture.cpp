/*
 * Turns a computed map grid into what the map plot draws: the axis values, a class and a colour
 * for each point, contour lines and an optional limit line. The first pass keeps the finite values
 * of ok points and finds their range. The second pass colours every point against that range and
 * marks ok points without a kept value as faults. Contours are traced only over the kept values,
 * and only when at least one exists.
 */
#include "cli/plot/map_picture.h"

#include "cli/plot/map_colors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace feedzone::cli {

MapPicture MakeMapPicture(const MapRequest& request, const MapGrid& grid)
{
    MapPicture picture;
    picture.axes = {grid.AxisValues(0), grid.AxisValues(1)};
    const std::size_t rows = picture.axes[0].size();
    const std::size_t columns = picture.axes[1].size();
    // The quantity where a point is ok, NaN elsewhere: no contour enters a grey cell.
    std::vector<double> shown(rows * columns, std::numeric_limits<double>::quiet_NaN());
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t j = 0; j < columns; ++j) {
            const double value = grid.Value(i, j);
            if (grid.ClassOf(i, j) != MapClass::Ok || !std::isfinite(value)) {
                continue;
            }
            // Row-major order: i runs along the first axis and j along the second.
            shown[i * columns + j] = value;
            // The first kept value starts the range, so the range covers kept values only.
            if (!picture.scale) {
                picture.scale = OutputRange{value, value};
            }
            picture.scale->low = std::min(picture.scale->low, value);
            picture.scale->high = std::max(picture.scale->high, value);
        }
    }
    picture.colors.reserve(shown.size());
    picture.classes.reserve(shown.size());
    // With no kept value, no point keeps the Ok class, and the contour step below is skipped.
    const OutputRange scale = picture.scale.value_or(OutputRange{});
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t j = 0; j < columns; ++j) {
            // An ok point whose value is not finite is drawn and classed as a fault.
            const MapClass pointClass = std::isnan(shown[i * columns + j]) && grid.ClassOf(i, j) == MapClass::Ok
                                            ? MapClass::Fault
                                            : grid.ClassOf(i, j);
            picture.classes.push_back(pointClass);
            picture.colors.push_back(MapPointColor(pointClass, shown[i * columns + j], scale.low, scale.high));
        }
    }
    if (picture.scale) {
        for (const double level : ContourLevels(scale.low, scale.high)) {
            picture.contours.push_back({level, ContourLines(shown, rows, columns, level)});
        }
    }
    picture.limit = LimitLine(request, picture.axes);
    return picture;
}

} // namespace feedzone::cli
