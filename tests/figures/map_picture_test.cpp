// What a map's picture shows, against the grid it is made from: each point's
// colour for its class and value, the colour scale over the ok points only, the
// contour lines kept out of grey cells, and the zone's limit line.
#include "figures/map_colors.h"
#include "figures/map_picture.h"

#include "model/parameter_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <set>

namespace feedzone {
namespace {

// Passed as the first field of each MapAxis below: the 40-point first axis uses 1 and the 50-point
// second axis uses 6.
constexpr std::size_t kH = 1;
constexpr std::size_t kPR = 6;

// Compares all four channels exactly, alpha included, so a colour that differs only in
// transparency does not count as the same.
bool SameColor(const PlotColor& a, const PlotColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

TEST(MapPicture, ColorsScaleContoursAndLimitFollowTheGrid)
{
    // The second axis runs logarithmically from 0.5 up to 1e40 over 50 points, wide enough that
    // the grid later has to hold four distinct classes. The first axis takes 40 even steps from
    // 0.1 to 4.0.
    const MapRequest request{{MapAxis{kH, 0.1, 4.0, 40, SweepSpacing::Even}, MapAxis{kPR, 0.5, 1e40, 50, SweepSpacing::Logarithmic}},
                             kDefaultParameters};
    MapGrid grid(request, kMapPictureCells, 0, MapQuantity::Output, 0.0);
    // The grid must be filled by RunMap before MakeMapPicture reads it; with one thread the chunks
    // are added one after another.
    RunMap(request, WithThreads(1), [&grid](const MapChunk& chunk) { grid.Add(chunk); });
    MapPicture picture = MakeMapPicture(request, grid);
    // MakeMapPicture leaves the contours empty, and only AddContours fills them from the same
    // grid. That is why the empty check comes first.
    EXPECT_TRUE(picture.contours.empty());
    AddContours(picture, grid);
    ASSERT_EQ(picture.axes[0].size(), 40U);
    ASSERT_EQ(picture.axes[1].size(), 50U);
    ASSERT_TRUE(picture.scale.has_value());

    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    std::set<SetClass> classes;
    // The low and high ends are taken over Completed points only, so values of the other classes
    // cannot stretch the scale. The set records every class that occurs.
    for (std::size_t i = 0; i < 40; ++i) {
        for (std::size_t j = 0; j < 50; ++j) {
            if (grid.ClassOf(i, j) == SetClass::Completed) {
                low = std::min(low, grid.Value(i, j));
                high = std::max(high, grid.Value(i, j));
            }
            classes.insert(grid.ClassOf(i, j));
        }
    }
    // With all four classes present, the colour check below covers each class that MapPointColor
    // is given.
    ASSERT_EQ(classes.size(), 4U);
    // Compared exactly, because the scale is expected to hold the very minimum and maximum doubles
    // of the ok points.
    EXPECT_EQ(picture.scale->low, low);
    EXPECT_EQ(picture.scale->high, high);
    for (std::size_t i = 0; i < 40; ++i) {
        for (std::size_t j = 0; j < 50; ++j) {
            // Colours are stored row by row, 50 per row: point (2, 3) is at index 2 * 50 + 3 =
            // 103.
            const PlotColor expected = MapPointColor(grid.ClassOf(i, j), grid.Value(i, j), low, high);
            ASSERT_TRUE(SameColor(picture.colors[i * 50 + j], expected)) << i << ", " << j;
        }
    }
    // The scale's two ends map to fixed colours, and a rejected point is grey even when its value
    // sits at the low end.
    EXPECT_TRUE(SameColor(MapPointColor(SetClass::Completed, low, low, high), PlotColor{0x44, 0x01, 0x54}));
    EXPECT_TRUE(SameColor(MapPointColor(SetClass::Completed, high, low, high), PlotColor{0xfd, 0xe7, 0x25}));
    EXPECT_TRUE(SameColor(MapPointColor(SetClass::Rejected, low, low, high), kMapRejectedGrey));

    // Every point of a contour lies on the edge of a cell whose four corners are ok.
    ASSERT_FALSE(picture.contours.empty());
    // Each contour level lies strictly between the scale's ends, so no level sits on an extreme
    // value.
    for (const ContourSet& set : picture.contours) {
        EXPECT_GT(set.level, low);
        EXPECT_LT(set.level, high);
        for (const ContourLine& line : set.lines) {
            for (const GridPoint& point : line) {
                // A point with a whole row lies on the edge between columns column and column + 1,
                // so both must be ok. Otherwise it lies between rows row and row + 1. For example,
                // (3, 7.4) gives row 3 and column 7 on a whole row, so (3, 7) and (3, 8) are
                // checked.
                const auto row = static_cast<std::size_t>(std::floor(point.row));
                const auto column = static_cast<std::size_t>(std::floor(point.column));
                // The bounds are checked before ClassOf, so a neighbour past row 39 or column 49
                // counts as not ok rather than being read.
                const auto ok = [&grid](std::size_t i, std::size_t j) {
                    return i < 40 && j < 50 && grid.ClassOf(i, j) == SetClass::Completed;
                };
                const bool onRow = point.row == std::floor(point.row);
                EXPECT_TRUE(ok(row, column) && (onRow ? ok(row, column + 1) : ok(row + 1, column)))
                    << "level " << set.level << " at " << point.row << ", " << point.column;
            }
        }
    }
    // The limit lies along axis 1, with one entry for each of the 40 points of axis 0.
    ASSERT_TRUE(picture.limit.has_value());
    EXPECT_EQ(picture.limit->limitAxis, 1U);
    EXPECT_EQ(picture.limit->limits.size(), 40U);
}

} // namespace
} // namespace feedzone
