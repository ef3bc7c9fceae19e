#include "cli/plot_ranges.h"

#include "cli_test_support.h"

#include <gtest/gtest.h>

namespace feedzone::cli {
namespace {

constexpr std::size_t kLengthToDiameter = 2;

std::vector<SweepPoint> LengthToDiameterSweep(double from, double to, std::size_t steps)
{
    return ComputeSweep({kLengthToDiameter, from, to, steps, test::DefaultParameters()});
}

TEST(PlotRanges, FaultedPointsBreakOnlyTheirCasesCurve)
{
    const std::vector<SweepPoint> points = LengthToDiameterSweep(0.6, 1.2, 61);
    const std::vector<CurveSegment> case1 = CaseCurve(points, 0);
    ASSERT_EQ(case1.size(), 1U);
    EXPECT_GT(case1.front().front().x, 0.70);
    EXPECT_EQ(case1.front().back().x, 1.2);
    const std::vector<CurveSegment> case2 = CaseCurve(points, 1);
    ASSERT_EQ(case2.size(), 1U);
    EXPECT_EQ(case2.front().size(), points.size());
}

TEST(PlotRanges, ShadesFaultAndRejectionWidenedByHalfAStep)
{
    const std::vector<SweepPoint> points = LengthToDiameterSweep(0.6, 1.2, 61);
    const std::vector<ShadedRange> ranges = ShadedRanges(points);
    ASSERT_EQ(ranges.size(), 2U);
    EXPECT_EQ(ranges[0].ending.kind, RunEndingKind::Fault);
    EXPECT_EQ(ranges[0].from, 0.6) << "clamped to the swept interval";
    EXPECT_EQ(ranges[1].ending.kind, RunEndingKind::Case1Negative);
    EXPECT_NEAR(ranges[1].from, ranges[0].to, 1e-12) << "neighbouring ranges meet halfway";
    EXPECT_GT(ranges[1].to, 0.74);
    EXPECT_LT(ranges[1].to, 1.0);

    std::size_t lastBad = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].outcome.run.kind != RunEndingKind::Ok) {
            lastBad = i;
        }
    }
    EXPECT_NEAR(ranges[1].to, points[lastBad].value + 0.005, 1e-12);
}

TEST(PlotRanges, DescendingSweepGivesTheSameRanges)
{
    const std::vector<ShadedRange> up = ShadedRanges(LengthToDiameterSweep(0.6, 1.2, 61));
    const std::vector<ShadedRange> down = ShadedRanges(LengthToDiameterSweep(1.2, 0.6, 61));
    ASSERT_EQ(down.size(), up.size());
    EXPECT_EQ(down[0].ending.kind, RunEndingKind::Case1Negative);
    EXPECT_NEAR(down[0].from, up[1].from, 1e-9);
    EXPECT_NEAR(down[0].to, up[1].to, 1e-9);
    EXPECT_NEAR(down[1].from, up[0].from, 1e-9);
}

TEST(PlotRanges, AllOkShadesNothing)
{
    EXPECT_TRUE(ShadedRanges(LengthToDiameterSweep(2.0, 8.0, 13)).empty());
}

} // namespace
} // namespace feedzone::cli
