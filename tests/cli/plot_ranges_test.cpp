/*
 * Turns sweep points into plot elements and checks them: CaseCurve splits a case's curve where its
 * points fault, ThinnedCurve cuts a long segment to a few points per column while keeping ends and
 * spikes, ShadedRanges marks the fault and rejection runs widened by half a step, and
 * PlotOutputRange and NiceTickInterval set the output axis and its ticks. Points come either all
 * at once from ComputeSweep or one by one from RunSweep into a PlotData, whose Ranges, Curve and
 * Output are read after Finish; the long sweep checks that both paths agree.
 */
#include "cli/plot/plot_ranges.h"

#include "tests/cli/cli_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace feedzone::cli {
namespace {

// Parameter 2, the L/D, which most sweeps below vary with every other parameter at its default.
constexpr std::size_t kLengthToDiameter = 2;

// FROM may lie above TO; the descending test sweeps down that way.
std::vector<SweepPoint> LengthToDiameterSweep(double from, double to, std::size_t steps)
{
    return ComputeSweep({kLengthToDiameter, from, to, steps, test::DefaultParameters()});
}

TEST(PlotRanges, FaultedPointsBreakOnlyTheirCasesCurve)
{
    // L/D 0.6 to 1.2 in 61 steps is 0.01 per step; the lowest values fault or reject case 1, the
    // rest run ok.
    const std::vector<SweepPoint> points = LengthToDiameterSweep(0.6, 1.2, 61);
    // Case 1's points that do not run all lie at the low end, so its curve is one segment starting
    // above 0.70 and running unbroken to 1.2.
    const std::vector<CurveSegment> case1 = CaseCurve(points, 0);
    ASSERT_EQ(case1.size(), 1U);
    EXPECT_GT(case1.front().front().x, 0.70);
    EXPECT_EQ(case1.front().back().x, 1.2);
    // Case 2 keeps all 61 points in one segment: the faults of another case do not cut it.
    const std::vector<CurveSegment> case2 = CaseCurve(points, 1);
    ASSERT_EQ(case2.size(), 1U);
    EXPECT_EQ(case2.front().size(), points.size());
}

TEST(PlotRanges, ThinnedCurveKeepsEndsAndSpikesInOrder)
{
    CurveSegment segment;
    // Q cycles through 0 to 6, with one spike of 1e6 at x 31337 and one of -1e6 at x 70001 that
    // thinning must keep.
    for (int i = 0; i < 100000; ++i) {
        segment.push_back({static_cast<double>(i), i == 31337 ? 1e6 : (i == 70001 ? -1e6 : static_cast<double>(i % 7))});
    }
    // Thinned for 1000 columns, the segment keeps between 2000 and 4000 points, two to four per
    // column.
    const CurveSegment thinned = ThinnedCurve(segment, 1000);
    ASSERT_LE(thinned.size(), 4000U);
    EXPECT_GE(thinned.size(), 2000U);
    EXPECT_EQ(thinned.front().x, 0.0);
    EXPECT_EQ(thinned.back().x, 99999.0);
    // Strictly increasing x: the kept points stay in order and none is repeated.
    for (std::size_t i = 1; i < thinned.size(); ++i) {
        ASSERT_LT(thinned[i - 1].x, thinned[i].x);
    }
    const auto has = [&thinned](double x, double q) {
        return std::any_of(thinned.begin(), thinned.end(), [&](const CurvePoint& p) { return p.x == x && p.Q == q; });
    };
    EXPECT_TRUE(has(31337.0, 1e6));
    EXPECT_TRUE(has(70001.0, -1e6));

    // Fifty points, fewer than the 1000 columns, come back whole.
    const CurveSegment shortSegment(segment.begin(), segment.begin() + 50);
    EXPECT_EQ(ThinnedCurve(shortSegment, 1000).size(), 50U);
}

TEST(PlotRanges, ShadesFaultAndRejectionWidenedByHalfAStep)
{
    const std::vector<SweepPoint> points = LengthToDiameterSweep(0.6, 1.2, 61);
    // Two ranges in order of x: the fault run at the low end, then the case 1 negative run.
    const std::vector<ShadedRange> ranges = ShadedRanges(points);
    ASSERT_EQ(ranges.size(), 2U);
    EXPECT_EQ(ranges[0].ending.kind, ModelEndingKind::Fault);
    EXPECT_EQ(ranges[0].from, 0.6) << "clamped to the swept interval";
    EXPECT_EQ(ranges[1].ending.kind, ModelEndingKind::Case1Negative);
    EXPECT_NEAR(ranges[1].from, ranges[0].to, 1e-12) << "neighbouring ranges meet halfway";
    EXPECT_GT(ranges[1].to, 0.74);
    EXPECT_LT(ranges[1].to, 1.0);

    // Index of the last point not ending ok; the rejection range ends half a step, 0.005, beyond
    // its value.
    std::size_t lastBad = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].outcome.ending.kind != ModelEndingKind::Ok) {
            lastBad = i;
        }
    }
    EXPECT_NEAR(ranges[1].to, points[lastBad].value + 0.005, 1e-12);
}

// In a logarithmic sweep half a step is the square root of the step's factor.
TEST(PlotRanges, LogarithmicSweepWidensByHalfAStepInTheLogarithm)
{
    // Two decades, 0.1 to 10, in 20 steps: each step multiplies by 10^(1/10), half a step by
    // 10^(1/20), as the last check uses.
    const SweepRequest request{kLengthToDiameter, 0.1, 10.0, 21, test::DefaultParameters(), SweepSpacing::Logarithmic};
    // PlotData takes the sweep's ends, count and spacing first and then gathers the points as
    // RunSweep hands them over.
    PlotData data(request.from, request.to, request.steps, request.spacing);
    double lastBad = 0.0;
    RunSweep(request, [&](const SweepPoint& point) {
        data.Add(point);
        if (point.outcome.ending.kind != ModelEndingKind::Ok) {
            lastBad = point.value;
        }
    });
    data.Finish();
    ASSERT_FALSE(data.Ranges().empty());
    // The first range is clamped to FROM, 0.1, not widened below it.
    EXPECT_EQ(data.Ranges().front().from, 0.1);
    EXPECT_NEAR(data.Ranges().back().to, lastBad * std::pow(10.0, 1.0 / 20.0), 1e-12);
}

TEST(PlotRanges, DescendingSweepGivesTheSameRanges)
{
    // Swept downwards the ranges come in reverse order, the rejection first, with the same bounds
    // as upwards.
    const std::vector<ShadedRange> up = ShadedRanges(LengthToDiameterSweep(0.6, 1.2, 61));
    const std::vector<ShadedRange> down = ShadedRanges(LengthToDiameterSweep(1.2, 0.6, 61));
    ASSERT_EQ(down.size(), up.size());
    EXPECT_EQ(down[0].ending.kind, ModelEndingKind::Case1Negative);
    EXPECT_NEAR(down[0].from, up[1].from, 1e-9);
    EXPECT_NEAR(down[0].to, up[1].to, 1e-9);
    EXPECT_NEAR(down[1].from, up[0].from, 1e-9);
}

TEST(PlotRanges, AllOkShadesNothing)
{
    // L/D from 2 to 8 runs ok at every point, so nothing is shaded.
    EXPECT_TRUE(ShadedRanges(LengthToDiameterSweep(2.0, 8.0, 13)).empty());
}

TEST(PlotRanges, OutputRangeHoldsTheMapButNotTheSpikes)
{
    // The outputs of this sweep span about -71.57 to 102.15 cm3/s.
    const OutputRange ld = PlotOutputRange(LengthToDiameterSweep(0.6, 1.2, 61));
    EXPECT_NEAR(ld.low, -71.5746, 1e-3);
    EXPECT_NEAR(ld.high, 102.1474, 1e-3);

    // Low barrel friction drives Cases 3 and 4 through singular points with
    // outputs of thousands of cm3/s; the map keeps to a few hundred.
    constexpr std::size_t kBarrelFrictionCircum = 8;
    // f_bc from 0.1 to 1 in 181 steps; the check just below confirms some output larger than 1000
    // in size.
    const std::vector<SweepPoint> points =
        ComputeSweep({kBarrelFrictionCircum, 0.1, 1.0, 181, test::DefaultParameters()});
    double largest = 0.0;
    for (const SweepPoint& point : points) {
        for (const CaseOutcome& outcome : point.outcome.cases) {
            // Faulted outcomes count as 0, so only computed outputs set the largest size.
            largest = std::max(largest, outcome.fault ? 0.0 : std::abs(outcome.result.Q));
        }
    }
    ASSERT_GT(largest, 1000.0);
    const OutputRange fbc = PlotOutputRange(points);
    // The spikes are left out: the range stays within kOutputReach times 102.2 on either side, yet
    // still reaches 100.
    EXPECT_GE(fbc.low, -kOutputReach * 102.2);
    EXPECT_LE(fbc.high, kOutputReach * 102.2);
    EXPECT_GE(fbc.high, 100.0);
}

TEST(PlotRanges, OutputRangeWithoutAnyOutputIsZeroToOne)
{
    // Every case of all three points marked as overflowing leaves no output, and the range falls
    // back to 0 to 1.
    std::vector<SweepPoint> points = LengthToDiameterSweep(0.6, 0.7, 3);
    for (SweepPoint& point : points) {
        for (CaseOutcome& outcome : point.outcome.cases) {
            outcome.fault = ArithmeticFaultKind::Overflow;
        }
    }
    const OutputRange range = PlotOutputRange(points);
    EXPECT_EQ(range.low, 0.0);
    EXPECT_EQ(range.high, 1.0);
}

// A long sweep gathered point by point keeps a few points per column of each
// case, yet the same ranges, ends and extremes as every point would give.
TEST(PlotRanges, LongSweepKeepsFewPointsPerColumnAndTheSameRanges)
{
    // 600001 points at 1e-6 apart, gathered one by one as in the logarithmic test.
    const SweepRequest request{kLengthToDiameter, 0.6, 1.2, 600'001, test::DefaultParameters()};
    PlotData data(request.from, request.to, request.steps);
    // Both extremes start at 0 and follow every unfaulted output of every case.
    double lowest = 0.0;
    double highest = 0.0;
    RunSweep(request, [&](const SweepPoint& point) {
        data.Add(point);
        for (const CaseOutcome& outcome : point.outcome.cases) {
            if (!outcome.fault) {
                lowest = std::min(lowest, outcome.result.Q);
                highest = std::max(highest, outcome.result.Q);
            }
        }
    });
    data.Finish();
    for (std::size_t c = 0; c < 4; ++c) {
        SCOPED_TRACE(c + 1);
        std::size_t kept = 0;
        for (const CurveSegment& segment : data.Curve(c)) {
            kept += segment.size();
        }
        // At most kKeptPerColumn points for each of kPlotColumns + 1 columns, and at least one per
        // column.
        EXPECT_LE(kept, (kPlotColumns + 1) * kKeptPerColumn);
        EXPECT_GE(kept, kPlotColumns);
        // Every case's last segment ends at TO, 1.2.
        EXPECT_EQ(data.Curve(c).back().back().x, 1.2);
    }
    // Case 2, which no fault run cuts, starts at FROM, 0.6.
    EXPECT_EQ(data.Curve(1).front().front().x, 0.6);
    const std::vector<ShadedRange> few = ShadedRanges(LengthToDiameterSweep(0.6, 1.2, 61));
    ASSERT_EQ(data.Ranges().size(), few.size());
    for (std::size_t i = 0; i < few.size(); ++i) {
        EXPECT_EQ(data.Ranges()[i].ending.kind, few[i].ending.kind);
        // The 61-point sweep places each end within half its 0.01 step of where the fine sweep
        // puts it, hence a tolerance of 0.006.
        EXPECT_NEAR(data.Ranges()[i].to, few[i].to, 0.006);
    }
    const OutputRange range = data.Output();
    EXPECT_EQ(range.low, lowest) << "the extremes of every column are kept";
    EXPECT_EQ(range.high, highest);
}

TEST(PlotRanges, TickIntervalsAreOneTwoOrFiveTimesAPowerOfTen)
{
    struct Case {
        double span;
        double interval;
    };
    // Each interval divides its span into about 4.7 to 6 parts, e.g. 110 / 20 = 5.5 and 9.4 / 2 =
    // 4.7.
    for (const Case& c : {Case{0.6, 0.1}, Case{9.4, 2.0}, Case{1.2, 0.2}, Case{110.0, 20.0}, Case{1000.0, 200.0},
                          Case{3.0, 0.5}, Case{50.0, 10.0}}) {
        SCOPED_TRACE(c.span);
        EXPECT_DOUBLE_EQ(NiceTickInterval(c.span), c.interval);
    }
}

} // namespace
} // namespace feedzone::cli
