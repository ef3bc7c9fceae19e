// Marching squares on small grids whose lines are known exactly: a plane, a
// closed ring, a saddle either way, a grey point that cuts a line; and the round
// levels of a map's quantity.
#include "figures/contour_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace feedzone {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ContourLines, APlaneGivesOneStraightOpenLine)
{
    // Three rows of 0 1 2 3 4: the level 1.5 runs down column 1.5.
    const std::vector<double> values{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4};
    const std::vector<ContourLine> lines = ContourLines(values, 3, 5, 1.5);
    ASSERT_EQ(lines.size(), 1U);
    ContourLine line = lines[0];
    if (line.front().row > line.back().row) {
        line = ContourLine(line.rbegin(), line.rend());
    }
    EXPECT_EQ(line, (ContourLine{{0.0, 1.5}, {1.0, 1.5}, {2.0, 1.5}}));
    EXPECT_TRUE(ContourLines(values, 3, 5, 4.5).empty());
    EXPECT_TRUE(ContourLines(values, 3, 5, -1.0).empty());
}

TEST(ContourLines, APeakGivesOneClosedRing)
{
    // A 3 x 3 grid with 1 in the middle and 0 around: the level 0.5 crosses
    // the four edges to the middle halfway.
    const std::vector<double> values{0, 0, 0, 0, 1, 0, 0, 0, 0};
    const std::vector<ContourLine> lines = ContourLines(values, 3, 3, 0.5);
    ASSERT_EQ(lines.size(), 1U);
    const ContourLine& ring = lines[0];
    ASSERT_EQ(ring.size(), 5U);
    EXPECT_EQ(ring.front(), ring.back());
    for (const GridPoint& point : ring) {
        EXPECT_DOUBLE_EQ(std::abs(point.row - 1.0) + std::abs(point.column - 1.0), 0.5);
    }
}

TEST(ContourLines, SaddlesJoinAsTheirMiddleDecides)
{
    struct Case {
        std::string name;
        std::vector<double> values;
        std::vector<ContourLine> lines;
    };
    // The top left and bottom right corners high, the others 0; the middle is
    // the corners' mean: 0.55 with 1.2 at the bottom right, 0.45 with 0.8.
    const std::vector<Case> cases{
        {"middle high: the low corners are cut off", {1, 0, 0, 1.2},
         {{{0, 0.5}, {0.5 / 1.2, 1}}, {{1, 0.5 / 1.2}, {0.5, 0}}}},
        {"middle low: the high corners are cut off", {1, 0, 0, 0.8},
         {{{0.5, 0}, {0, 0.5}}, {{0.5 / 0.8, 1}, {1, 0.5 / 0.8}}}},
    };
    for (const Case& c : cases) {
        std::vector<ContourLine> lines = ContourLines(c.values, 2, 2, 0.5);
        ASSERT_EQ(lines.size(), 2U) << c.name;
        for (const ContourLine& expected : c.lines) {
            bool found = false;
            for (const ContourLine& line : lines) {
                const ContourLine reversed(line.rbegin(), line.rend());
                const auto near = [](const ContourLine& a, const ContourLine& b) {
                    if (a.size() != b.size()) {
                        return false;
                    }
                    for (std::size_t k = 0; k < a.size(); ++k) {
                        if (std::abs(a[k].row - b[k].row) > 1e-12 || std::abs(a[k].column - b[k].column) > 1e-12) {
                            return false;
                        }
                    }
                    return true;
                };
                found = found || near(line, expected) || near(reversed, expected);
            }
            EXPECT_TRUE(found) << c.name;
        }
    }
}

TEST(ContourLines, NoLineCrossesACellWithAPointThatIsNotFinite)
{
    // The plane of APlaneGivesOneStraightOpenLine with a grey point in the
    // middle row: its two cells beside the line carry none, the line stops at
    // the rows around it.
    const std::vector<double> values{0, 1, 2, 3, 4, 0, kNaN, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4};
    const std::vector<ContourLine> lines = ContourLines(values, 4, 5, 1.5);
    ASSERT_EQ(lines.size(), 1U);
    for (const GridPoint& point : lines[0]) {
        EXPECT_GE(point.row, 2.0);
        EXPECT_EQ(point.column, 1.5);
    }
    EXPECT_EQ(lines[0].size(), 2U);
}

TEST(ContourLines, RoundLevelsStrictlyBetweenTheEnds)
{
    struct Case {
        double low;
        double high;
        std::vector<double> levels;
    };
    const std::vector<Case> cases{
        {0.0, 100.0, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {12.0, 188.0, {20, 40, 60, 80, 100, 120, 140, 160, 180}},
        {-3.0, 3.0, {-2, -1, 0, 1, 2}},
        {5.0, 5.0, {}},
        {kNaN, 1.0, {}},
        {1e20, 1e20 + 1e4, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> levels = ContourLevels(c.low, c.high);
        ASSERT_EQ(levels.size(), c.levels.size()) << c.low << " to " << c.high;
        for (std::size_t k = 0; k < levels.size(); ++k) {
            EXPECT_NEAR(levels[k], c.levels[k], 1e-12 * std::abs(c.high - c.low)) << c.low << " to " << c.high;
        }
    }
}

} // namespace
} // namespace feedzone
