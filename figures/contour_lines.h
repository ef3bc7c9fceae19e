// Contour lines of a grid of values by marching squares: for a level, the
// polylines along which the values, interpolated linearly along the edges of
// each cell, equal it. A cell with a corner that is not finite (a point the
// picture shows in grey) carries no line. Pure geometry in the grid's index
// coordinates, for every front end that draws a map.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace feedzone {

// A place in the grid: row r and column c at whole values, fractions between.
struct GridPoint {
    double row = 0.0;
    double column = 0.0;

    friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// A line's points in order; a closed line ends where it starts.
using ContourLine = std::vector<GridPoint>;

// values holds rows * columns values, row after row. A point equal to the
// level counts as above it. Where a cell's corners alternate (a saddle), the
// mean of its corners decides which pair the lines join.
std::vector<ContourLine> ContourLines(std::span<const double> values, std::size_t rows, std::size_t columns,
                                      double level);

// About eight round levels (1, 2 or 5 times a power of ten apart) strictly
// between low and high, ascending; none unless low < high, both finite.
std::vector<double> ContourLevels(double low, double high);

} // namespace feedzone
