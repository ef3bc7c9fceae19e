#include "figures/plot_ranges.h"

#include "tests/support/default_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace feedzone {
namespace {

constexpr std::size_t kChannelHeight = 1;
constexpr std::size_t kLengthToDiameter = 2;
constexpr std::size_t kBarrelFrictionCircum = 8;

std::vector<SweepPoint> LengthToDiameterSweep(double from, double to, std::size_t steps)
{
    return ComputeSweep({kLengthToDiameter, from, to, steps, test::DefaultParameters()});
}

// The sweep of the README's f_bc plot: Case 1 faults below 0.2125, then ends ok
// with a negative angle beside its pole, then is rejected up to 0.2575; Cases 3
// and 4 pass through poles of their own inside the fault range.
std::vector<SweepPoint> BarrelFrictionSweep()
{
    return ComputeSweep({kBarrelFrictionCircum, 0.1, 1.0, 181, test::DefaultParameters()});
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

// Each case's curve breaks where its output jumps through infinity from one
// point to the next, and only there: it runs on through the zeros at which the
// angle, and with it the output, changes sign, and through its faults' ends.
TEST(PlotRanges, CurvesBreakAtPolesOnly)
{
    using Ends = std::vector<std::pair<double, double>>;
    const std::array<Ends, 4> expected{
        Ends{{0.215, 0.22}, {0.225, 1.0}},
        Ends{{0.1, 1.0}},
        Ends{{0.1, 0.115}, {0.12, 1.0}},
        Ends{{0.15, 0.165}, {0.17, 1.0}},
    };
    const PlotData data = PlotData::Of(BarrelFrictionSweep());
    for (std::size_t c = 0; c < expected.size(); ++c) {
        SCOPED_TRACE(c + 1);
        Ends ends;
        for (const CurveSegment& segment : data.Curve(c)) {
            ends.emplace_back(segment.front().x, segment.back().x);
        }
        ASSERT_EQ(ends.size(), expected[c].size());
        for (std::size_t i = 0; i < ends.size(); ++i) {
            EXPECT_DOUBLE_EQ(ends[i].first, expected[c][i].first);
            EXPECT_DOUBLE_EQ(ends[i].second, expected[c][i].second);
        }
    }
}

TEST(PlotRanges, PoleIsWhereTheOutputsSignFlipsAgainstTheAnglesSign)
{
    constexpr double kDegree = std::numbers::pi / 180.0;
    struct Case {
        const char* what;
        CaseValue before;
        CaseValue after;
        bool pole;
    };
    const Case cases[] = {
        {"inside the range", {95.5, 59.6 * kDegree}, {97.9, 63.6 * kDegree}, false},
        {"through zero with the angle", {-3.47, -0.54 * kDegree}, {8.26, 1.43 * kDegree}, false},
        {"through infinity", {729.9, -20.6 * kDegree}, {-1471.3, -16.5 * kDegree}, true},
        {"over the zero and the pole in one step", {8.26, 1.43 * kDegree}, {310.8, -26.6 * kDegree}, true},
        {"onto the zero", {-3.47, -0.54 * kDegree}, {0.0, 0.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CrossesPole(c.before, c.after), c.pole);
        EXPECT_EQ(CrossesPole(c.after, c.before), c.pole);
    }
}

// A curve is cut where its straight line between two points leaves the shown
// outputs and goes on where it comes back; a logarithmic x axis draws that
// line straight in the logarithm of x.
TEST(PlotRanges, ClippedCurveEndsOnTheEdgesOfTheShownOutputs)
{
    using Pieces = std::vector<CurveSegment>;
    struct Case {
        const char* what;
        CurveSegment segment;
        bool logarithmicX;
        Pieces expected;
    };
    const OutputRange shown{-100.0, 100.0};
    const double huge = std::numeric_limits<double>::max();
    const Case cases[] = {
        {"inside", {{1.0, 0.0}, {2.0, 50.0}, {3.0, -50.0}}, false, {{{1.0, 0.0}, {2.0, 50.0}, {3.0, -50.0}}}},
        {"out at the top and back",
         {{1.0, 0.0}, {2.0, 200.0}, {3.0, 300.0}, {4.0, 0.0}},
         false,
         {{{1.0, 0.0}, {1.5, 100.0}}, {{3.0 + 2.0 / 3.0, 100.0}, {4.0, 0.0}}}},
        {"through both edges in one step", {{1.0, 300.0}, {2.0, -300.0}}, false, {{{4.0 / 3.0, 100.0}, {5.0 / 3.0, -100.0}}}},
        {"straight in log x", {{1.0, 0.0}, {100.0, 200.0}}, true, {{{1.0, 0.0}, {10.0, 100.0}}}},
        {"flat beyond an edge", {{1.0, 150.0}, {2.0, 150.0}}, false, {}},
        {"one point inside", {{1.0, 5.0}}, false, {{{1.0, 5.0}}}},
        {"one point outside", {{1.0, -500.0}}, false, {}},
        {"touching an edge only", {{1.0, 100.0}, {2.0, 200.0}}, false, {}},
        {"across the whole double range", {{1.0, -huge}, {2.0, huge}}, false, {{{1.5, -100.0}, {1.5, 100.0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Pieces pieces = ClipToOutputs(c.segment, shown, c.logarithmicX);
        ASSERT_EQ(pieces.size(), c.expected.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            ASSERT_EQ(pieces[i].size(), c.expected[i].size());
            for (std::size_t j = 0; j < pieces[i].size(); ++j) {
                EXPECT_NEAR(pieces[i][j].x, c.expected[i][j].x, 1e-12);
                EXPECT_EQ(pieces[i][j].Q, c.expected[i][j].Q);
            }
        }
    }
}

TEST(PlotRanges, ThinnedCurveKeepsEndsAndSpikesInOrder)
{
    CurveSegment segment;
    for (int i = 0; i < 100000; ++i) {
        segment.push_back({static_cast<double>(i), i == 31337 ? 1e6 : (i == 70001 ? -1e6 : static_cast<double>(i % 7))});
    }
    const CurveSegment thinned = ThinnedCurve(segment, 1000);
    ASSERT_LE(thinned.size(), 4000U);
    EXPECT_GE(thinned.size(), 2000U);
    EXPECT_EQ(thinned.front().x, 0.0);
    EXPECT_EQ(thinned.back().x, 99999.0);
    for (std::size_t i = 1; i < thinned.size(); ++i) {
        ASSERT_LT(thinned[i - 1].x, thinned[i].x);
    }
    const auto has = [&thinned](double x, double q) {
        return std::any_of(thinned.begin(), thinned.end(), [&](const CurvePoint& p) { return p.x == x && p.Q == q; });
    };
    EXPECT_TRUE(has(31337.0, 1e6));
    EXPECT_TRUE(has(70001.0, -1e6));

    const CurveSegment shortSegment(segment.begin(), segment.begin() + 50);
    EXPECT_EQ(ThinnedCurve(shortSegment, 1000).size(), 50U);
}

TEST(PlotRanges, ShadesFaultAndRejectionWidenedByHalfAStep)
{
    const std::vector<SweepPoint> points = LengthToDiameterSweep(0.6, 1.2, 61);
    const std::vector<ShadedRange> ranges = ShadedRanges(points);
    ASSERT_EQ(ranges.size(), 2U);
    EXPECT_EQ(ranges[0].ending.kind, ModelEndingKind::Fault);
    EXPECT_EQ(ranges[0].from, 0.6) << "clamped to the swept interval";
    EXPECT_EQ(ranges[1].ending.kind, ModelEndingKind::Case1Negative);
    EXPECT_NEAR(ranges[1].from, ranges[0].to, 1e-12) << "neighbouring ranges meet halfway";
    EXPECT_GT(ranges[1].to, 0.74);
    EXPECT_LT(ranges[1].to, 1.0);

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
    const SweepRequest request{kLengthToDiameter, 0.1, 10.0, 21, test::DefaultParameters(), SweepSpacing::Logarithmic};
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
    EXPECT_EQ(data.Ranges().front().from, 0.1);
    EXPECT_NEAR(data.Ranges().back().to, lastBad * std::pow(10.0, 1.0 / 20.0), 1e-12);
}

TEST(PlotRanges, DescendingSweepGivesTheSameRanges)
{
    const std::vector<ShadedRange> up = ShadedRanges(LengthToDiameterSweep(0.6, 1.2, 61));
    const std::vector<ShadedRange> down = ShadedRanges(LengthToDiameterSweep(1.2, 0.6, 61));
    ASSERT_EQ(down.size(), up.size());
    EXPECT_EQ(down[0].ending.kind, ModelEndingKind::Case1Negative);
    EXPECT_NEAR(down[0].from, up[1].from, 1e-9);
    EXPECT_NEAR(down[0].to, up[1].to, 1e-9);
    EXPECT_NEAR(down[1].from, up[0].from, 1e-9);
}

// Runs that end ok outside the physical range are shaded by the condition they
// break first, beside the fault and rejection ranges, each widened by half a
// step: the spike of Case 1 above the fault range of f_bc, and a channel so
// deep that it closes the root, then leaves no root at all.
TEST(PlotRanges, ShadesOkRunsOutsideThePhysicalRangeByTheirCondition)
{
    struct Expected {
        double from;
        double to;
        ModelEndingKind kind;
        std::optional<RangeViolation> violation;
    };
    const std::vector<Expected> barrelFriction{
        {0.1, 0.2125, ModelEndingKind::Fault, std::nullopt},
        {0.2125, 0.2225, ModelEndingKind::Ok, RangeViolation{RangeCondition::ConveyingAngle}},
        {0.2225, 0.2575, ModelEndingKind::Case1Negative, std::nullopt},
    };
    const std::vector<Expected> channelHeight{
        {3.1, 3.3, ModelEndingKind::Ok, RangeViolation{RangeCondition::RootChannelWidth}},
        {3.3, 4.0, ModelEndingKind::Ok, RangeViolation{RangeCondition::ChannelHeight}},
    };
    const std::vector<SweepPoint> deepening = ComputeSweep({kChannelHeight, 1.4, 4.0, 14, test::DefaultParameters()});
    for (const auto& [points, expected] :
         {std::pair{BarrelFrictionSweep(), barrelFriction}, std::pair{deepening, channelHeight}}) {
        const std::vector<ShadedRange> ranges = ShadedRanges(points);
        ASSERT_EQ(ranges.size(), expected.size());
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(ranges[i].from, expected[i].from, 1e-12);
            EXPECT_NEAR(ranges[i].to, expected[i].to, 1e-12);
            EXPECT_EQ(ranges[i].ending.kind, expected[i].kind);
            EXPECT_EQ(ranges[i].rangeViolation, expected[i].violation);
        }
    }
}

TEST(PlotRanges, AllOkShadesNothing)
{
    EXPECT_TRUE(ShadedRanges(LengthToDiameterSweep(2.0, 8.0, 13)).empty());
}

TEST(PlotRanges, OutputRangeHoldsTheMapButNotTheSpikes)
{
    const OutputRange ld = PlotOutputRange(LengthToDiameterSweep(0.6, 1.2, 61));
    EXPECT_NEAR(ld.low, -71.5746, 1e-3);
    EXPECT_NEAR(ld.high, 102.1474, 1e-3);

    // Low barrel friction drives Cases 3 and 4 through singular points with
    // outputs of thousands of cm3/s; the map keeps to a few hundred.
    constexpr std::size_t kBarrelFrictionCircum = 8;
    const std::vector<SweepPoint> points =
        ComputeSweep({kBarrelFrictionCircum, 0.1, 1.0, 181, test::DefaultParameters()});
    double largest = 0.0;
    for (const SweepPoint& point : points) {
        for (const CaseOutcome& outcome : point.outcome.cases) {
            largest = std::max(largest, outcome.fault ? 0.0 : std::abs(outcome.result.Q));
        }
    }
    ASSERT_GT(largest, 1000.0);
    const OutputRange fbc = PlotOutputRange(points);
    EXPECT_GE(fbc.low, -kOutputReach * 102.2);
    EXPECT_LE(fbc.high, kOutputReach * 102.2);
    EXPECT_GE(fbc.high, 100.0);
}

TEST(PlotRanges, OutputRangeWithoutAnyOutputIsZeroToOne)
{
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

// Outputs that barely differ, down to a unit in the last place, get an axis of
// 1 cm3/s or a ten-thousandth of their size to each side, so that its ticks and
// labels stay distinct; as do outputs that do not differ at all.
TEST(PlotRanges, FlatOutputsGetAnAxisAroundThem)
{
    struct Case {
        double first;
        double second;
        double low;
        double high;
    };
    const double ulpAbove1e20 = std::nextafter(1e20, 2e20);
    for (const Case& c : {Case{95.5, 95.5, 94.5, 96.5}, Case{95.5, std::nextafter(95.5, 96.0), 94.5, 96.5},
                          Case{1e20, ulpAbove1e20, 1e20 - 1e16, 1e20 + 1e16}, Case{-3e-7, -3e-7, -1.0000003, 0.9999997}}) {
        SCOPED_TRACE(c.second);
        std::vector<SweepPoint> points = LengthToDiameterSweep(2.0, 3.0, 2);
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (CaseOutcome& outcome : points[i].outcome.cases) {
                outcome.result.Q = i == 0 ? c.first : c.second;
            }
        }
        const OutputRange range = PlotOutputRange(points);
        EXPECT_DOUBLE_EQ(range.low, c.low);
        EXPECT_DOUBLE_EQ(range.high, c.high);
    }
}

// The ticks of an even axis as the plot steps through them: whole intervals
// from 0, from the first at or above the low end while they lie within the
// axis; more than a hundred is a failure in itself.
std::vector<double> Ticks(const EvenAxisScale& scale)
{
    std::vector<double> ticks;
    double value = -std::floor(-scale.low / scale.tickInterval) * scale.tickInterval;
    while (value <= scale.high && ticks.size() <= 100) {
        ticks.push_back(value);
        value += scale.tickInterval;
    }
    return ticks;
}

std::string Label(double value, int digits)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    return std::string(text, result.ptr);
}

// Any swept range, down to neighbouring doubles at any magnitude, gets an even
// axis that holds it with a few distinct ticks whose labels differ; a range a
// logarithmic axis cannot resolve is narrow.
TEST(PlotRanges, EvenAxisHasAFewDistinctLabelledTicksForAnyRange)
{
    struct Case {
        double low;
        double high;
        bool narrow;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.6, 1.2, false},
        {1.0, 1.000001, false},
        {-1e5, 1e5, false},
        {1.0, std::nextafter(1.0, 2.0), true},
        {1e20, 1.0000000000000003e20, true},
        {-2.5, std::nextafter(-2.5, 0.0), true},
        {std::nextafter(0.0, -1.0), 0.0, true},
        {1e-300, std::nextafter(1e-300, 1.0), true},
        {1e300, std::nextafter(1e300, inf), true},
        {std::nextafter(std::numeric_limits<double>::max(), 0.0), std::numeric_limits<double>::max(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Label(c.low, 17) + " to " + Label(c.high, 17));
        EXPECT_EQ(IsNarrowRange(c.low, c.high), c.narrow);
        const EvenAxisScale scale = EvenAxisScaleOver(c.low, c.high);
        EXPECT_LE(scale.low, c.low);
        EXPECT_GE(scale.high, c.high);
        if (!c.narrow) {
            EXPECT_EQ(scale.low, c.low);
            EXPECT_EQ(scale.high, c.high);
        }
        const std::vector<double> ticks = Ticks(scale);
        EXPECT_GE(ticks.size(), 3U);
        EXPECT_LE(ticks.size(), 12U);
        std::set<std::string> labels;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_TRUE(i == 0 || ticks[i] > ticks[i - 1]);
            labels.insert(Label(ticks[i], scale.labelDigits));
        }
        EXPECT_EQ(labels.size(), ticks.size()) << *labels.begin();
    }
    EXPECT_EQ(EvenAxisScaleOver(0.6, 1.2).labelDigits, 6) << "round ticks keep the plain labels";
}

// A long sweep gathered point by point keeps a few points per column of each
// case, yet the same ranges, ends and extremes as every point would give.
TEST(PlotRanges, LongSweepKeepsFewPointsPerColumnAndTheSameRanges)
{
    const SweepRequest request{kLengthToDiameter, 0.6, 1.2, 600'001, test::DefaultParameters()};
    PlotData data(request.from, request.to, request.steps);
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
        EXPECT_LE(kept, (kPlotColumns + 1) * kKeptPerColumn);
        EXPECT_GE(kept, kPlotColumns);
        EXPECT_EQ(data.Curve(c).back().back().x, 1.2);
    }
    EXPECT_EQ(data.Curve(1).front().front().x, 0.6);
    const std::vector<ShadedRange> few = ShadedRanges(LengthToDiameterSweep(0.6, 1.2, 61));
    ASSERT_EQ(data.Ranges().size(), few.size());
    for (std::size_t i = 0; i < few.size(); ++i) {
        EXPECT_EQ(data.Ranges()[i].ending.kind, few[i].ending.kind);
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
    for (const Case& c : {Case{0.6, 0.1}, Case{9.4, 2.0}, Case{1.2, 0.2}, Case{110.0, 20.0}, Case{1000.0, 200.0},
                          Case{3.0, 0.5}, Case{50.0, 10.0}}) {
        SCOPED_TRACE(c.span);
        EXPECT_DOUBLE_EQ(NiceTickInterval(c.span), c.interval);
    }
}

} // namespace
} // namespace feedzone
