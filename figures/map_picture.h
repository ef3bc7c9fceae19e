// What a picture of an operating map shows, worked out without any drawing so
// that every front end draws the same: the colour of each kept point, the
// colour scale's range, the contour levels and their lines, and the zone's
// limit across the map.
#pragma once

#include "analysis/operating_map.h"
#include "figures/contour_lines.h"
#include "figures/plot_ranges.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace feedzone {

// The most rows and columns a picture keeps: about one per pixel of its plot.
inline constexpr std::size_t kMapPictureCells = 1000;

struct ContourSet {
    double level = 0.0;
    std::vector<ContourLine> lines; // in the grid's index coordinates
};

struct MapPicture {
    std::array<std::vector<double>, kMapAxes> axes; // the kept values of each axis
    std::vector<PlotColor> colors;                  // row after row, the first axis's values outer
    std::vector<SetClass> classes;                  // likewise
    // The span of the quantity over the points inside the physical range that
    // ended ok; nothing without any.
    std::optional<OutputRange> scale;
    std::vector<ContourSet> contours; // none until AddContours
    std::optional<MapLimitLine> limit; // one limit per kept value of the other axis
};

MapPicture MakeMapPicture(const MapRequest& request, const MapGrid& grid);

// The contour lines of the picture's quantity at round levels within its scale,
// through the cells whose corners are all ok.
void AddContours(MapPicture& picture, const MapGrid& grid);

// "output Q (cm³/s)", "mass output (kg/h)", "conveying angle φ (°)".
std::string_view MapQuantityTitle(MapQuantity quantity);

// "Case 1: full friction, pressure rise: output Q (cm³/s) over N and PR".
std::string MapTitle(const MapRequest& request, std::size_t caseIndex, MapQuantity quantity);

// The legend's words for a grey class: "run faults", "case 1 negative:
// rejected", "outside the physical range".
std::string_view MapClassLabel(SetClass pointClass);

// "pr_max" or "ld_min", for the limit line of a map.
std::string_view MapLimitName(const MapRequest& request, const MapLimitLine& line);

// A number as the picture labels it: six significant digits, as "%g" writes them.
std::string MapLabelText(double value);

// Where values lie along a map's axis, from 0 at its low end to 1 at its high
// end: evenly, or evenly in the logarithm for a logarithmic axis; and its ticks
// at round values (multiples of a tick interval, or powers of ten).
class MapAxisScale {
public:
    explicit MapAxisScale(const MapAxis& axis);

    // NaN where the value cannot lie on the axis: at or below 0 on a logarithmic one.
    double Fraction(double value) const;

    struct Tick {
        double fraction = 0.0;
        std::string label;
    };
    std::vector<Tick> Ticks() const;

private:
    double m_low;
    double m_high;
    bool m_logarithmic;
    double m_tickInterval = 1.0;
    int m_labelDigits = 6;
};

} // namespace feedzone
