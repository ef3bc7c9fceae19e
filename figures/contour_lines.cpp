/*
 * Traces contour lines through a row-major grid by marching squares. ContourLines visits every
 * cell, and Grid::AddSegments turns each cell's four corners into zero, one or two segments. Each
 * segment end is a crossing, interpolated linearly along one of the cell's edges. An interior edge
 * lies between two cells, and both give it the same identifier, so Join can chain the segments
 * into polylines through those shared identifiers. ContourLevels picks round levels to trace
 * between a low and a high value.
 */
#include "figures/contour_lines.h"

#include "figures/plot_ranges.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace feedzone {

namespace {

// The crossing on an edge, named so that the two cells beside the edge name it alike.
struct Crossing {
    // The edge identifier is twice the flat index of the edge's first point, plus 0 for the edge
    // to its right or 1 for the edge below it.
    std::uint64_t edge = 0;
    GridPoint point;
};

struct Segment {
    Crossing from;
    Crossing to;
};

class Grid {
public:
    Grid(std::span<const double> values, std::size_t columns, double level)
        : m_values(values), m_columns(columns), m_level(level)
    {
    }

    // Row-major storage: row r, column c sits at r * columns + c.
    double At(std::size_t row, std::size_t column) const { return m_values[row * m_columns + column]; }

    // The crossing between (row, column) and its neighbour to the right
    // (horizontal) or below.
    Crossing On(std::size_t row, std::size_t column, bool horizontal) const
    {
        const double start = At(row, column);
        const double end = horizontal ? At(row, column + 1) : At(row + 1, column);
        // All four edges are computed, but only crossed ones are used. On a crossed edge, one end
        // is at or above the level and the other is below, so the two ends differ. Example: level
        // 5 between 4 and 8 gives t = 0.25.
        const double t = (m_level - start) / (end - start);
        // Example with 10 columns: the edge below point (2, 3) gets 2 * 23 + 1 = 47, whichever
        // cell asks for it.
        const std::uint64_t edge = 2 * (static_cast<std::uint64_t>(row) * m_columns + column) + (horizontal ? 0 : 1);
        const auto r = static_cast<double>(row);
        const auto c = static_cast<double>(column);
        return {edge, horizontal ? GridPoint{r, c + t} : GridPoint{r + t, c}};
    }

    bool Above(double value) const { return value >= m_level; }

    // The cell's segments, none where a corner is not finite.
    void AddSegments(std::size_t row, std::size_t column, std::vector<Segment>& segments) const
    {
        const std::array<double, 4> corners{At(row, column), At(row, column + 1), At(row + 1, column + 1),
                                            At(row + 1, column)};
        // Bit k of index is set when corner k (top-left, top-right, bottom-right, bottom-left) is
        // at or above the level, which gives 16 cases.
        int index = 0;
        for (std::size_t k = 0; k < corners.size(); ++k) {
            if (!std::isfinite(corners[k])) {
                return;
            }
            index |= Above(corners[k]) ? 1 << k : 0;
        }
        // Index 0 or 15 means all corners lie on one side, so no line crosses the cell.
        if (index == 0 || index == 15) {
            return;
        }
        // The edges clockwise from the top: top (corners 0-1), right (1-2), bottom (3-2), left (0-3).
        const std::array<Crossing, 4> edges{On(row, column, true), On(row, column + 1, false), On(row + 1, column, true),
                                            On(row, column, false)};
        std::array<std::size_t, 4> crossed{};
        std::size_t count = 0;
        for (std::size_t k = 0; k < edges.size(); ++k) {
            // Edge k joins corner k to corner k+1, wrapping from 3 to 0. Because the edges
            // alternate around the cell, either two or four of them are crossed.
            if (Above(corners[k]) != Above(corners[(k + 1) % 4])) {
                crossed[count++] = k;
            }
        }
        // With two crossed edges, one corner differs from the other three, or two neighbouring
        // corners differ from the other two; four crossings happen only when the corners alternate
        // (index 5 or 10).
        if (count == 2) {
            segments.push_back({edges[crossed[0]], edges[crossed[1]]});
            return;
        }
        // A saddle: where the middle sides with corner 0, the lines cut off corners 1 and 3.
        const double middle = (corners[0] + corners[1] + corners[2] + corners[3]) / 4.0;
        if (Above(middle) == Above(corners[0])) {
            segments.push_back({edges[0], edges[1]});
            segments.push_back({edges[2], edges[3]});
        } else {
            segments.push_back({edges[3], edges[0]});
            segments.push_back({edges[1], edges[2]});
        }
    }

private:
    std::span<const double> m_values;
    std::size_t m_columns;
    double m_level;
};

// Joins segments that share an edge's crossing into lines.
std::vector<ContourLine> Join(const std::vector<Segment>& segments)
{
    // Each edge lies in at most one segment of each cell beside it, so two slots suffice; slot 0
    // fills first.
    std::unordered_map<std::uint64_t, std::array<std::optional<std::size_t>, 2>> byEdge;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        for (const Crossing* end : {&segments[s].from, &segments[s].to}) {
            auto& slots = byEdge[end->edge];
            slots[slots[0] ? 1 : 0] = s;
        }
    }
    // Returns the segment on the far side of the edge from the given one, or nothing at the grid's
    // border or beside a cell without lines.
    const auto other = [&byEdge](std::uint64_t edge, std::size_t segment) -> std::optional<std::size_t> {
        const auto& slots = byEdge.at(edge);
        return slots[0] == segment ? slots[1] : slots[0];
    };
    std::vector<bool> used(segments.size(), false);
    std::vector<ContourLine> lines;
    // Open lines first, from a segment with a free end; then the closed ones.
    for (const bool open : {true, false}) {
        for (std::size_t first = 0; first < segments.size(); ++first) {
            if (used[first]) {
                continue;
            }
            Crossing start = segments[first].from;
            // In the open pass, a segment is used as a start only if one of its ends has no
            // neighbour, and the line begins at that free end. Segments left after this pass all
            // lie on closed loops.
            if (open) {
                if (other(start.edge, first)) {
                    start = segments[first].to;
                    if (other(start.edge, first)) {
                        continue;
                    }
                }
            }
            ContourLine line{start.point};
            std::optional<std::size_t> segment = first;
            std::uint64_t edge = start.edge;
            // The walk stops at a free end or at a segment already used. On a closed loop it comes
            // back to first, so the last point pushed repeats the start.
            while (segment && !used[*segment]) {
                used[*segment] = true;
                const Segment& piece = segments[*segment];
                // Leaves the segment through whichever end is not on the edge it entered by.
                const Crossing& next = piece.from.edge == edge ? piece.to : piece.from;
                line.push_back(next.point);
                edge = next.edge;
                segment = other(edge, *segment);
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

} // namespace

std::vector<ContourLine> ContourLines(std::span<const double> values, std::size_t rows, std::size_t columns,
                                      double level)
{
    const Grid grid(values, columns, level);
    std::vector<Segment> segments;
    for (std::size_t row = 0; row + 1 < rows; ++row) {
        for (std::size_t column = 0; column + 1 < columns; ++column) {
            grid.AddSegments(row, column, segments);
        }
    }
    return Join(segments);
}

std::vector<double> ContourLevels(double low, double high)
{
    constexpr double kTickShare = 6.0 / 8.0; // NiceTickInterval aims at six ticks
    constexpr int kMostLevels = 20;
    std::vector<double> levels;
    // Returns no levels for a NaN or infinite bound, for low not below high, or for a range
    // IsNarrowRange rejects.
    if (!(std::isfinite(low) && std::isfinite(high) && low < high) || IsNarrowRange(low, high)) {
        return levels;
    }
    // Example: for low 0 and high 10, step is NiceTickInterval(7.5); if that returns 1, the levels
    // come out as 1 through 9.
    const double step = NiceTickInterval((high - low) * kTickShare);
    // first is the index of the first multiple of step above low; the level > low check below
    // still guards against rounding at that boundary.
    const double first = std::floor(low / step) + 1.0;
    // The loop caps the count at kMostLevels, however small step is against the range.
    for (int n = 0; n < kMostLevels; ++n) {
        const double level = (first + n) * step;
        if (level >= high) {
            break;
        }
        if (level > low) {
            levels.push_back(level);
        }
    }
    return levels;
}

} // namespace feedzone
