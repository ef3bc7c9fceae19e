// The operating map against EvaluateParameterSet and FirstRangeViolation, point
// by point: the grid's values and order, chunks that cut rows and those that
// hold several, any number of threads, the classes, the evaluation handed to a
// diagnosis, the kept grid of a picture, the zone's limit line, and the faults
// of a request.
#include "analysis/operating_map.h"

#include "analysis/derived_quantities.h"
#include "analysis/zone_limits.h"
#include "model/parameter_table.h"
#include "run/evaluation.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace feedzone {
namespace {

// Runs two-parameter maps through RunMap and rebuilds every point independently with
// EvaluateParameterSet and FirstRangeViolation, expecting bit-for-bit agreement. Points collects
// the sets of every chunk into a list with their row, column, class and case outputs, which the
// order, coverage and threading tests compare. Other tests read each chunk's evaluations and
// derived quantities, sample a MapGrid, trace the limit line against ComputeZoneLimits, and check
// the faults CheckMapRequest reports. kH, kLD, kN and kPR are positions in kParameters that the
// axes name.
constexpr std::size_t kH = 1;
constexpr std::size_t kLD = 2;
constexpr std::size_t kN = 5;
constexpr std::size_t kPR = 6;

// Channel heights across half the barrel and pressure ratios from below 1 to
// beyond what the zone builds: every class of point.
MapRequest MixedMap(std::size_t rows, std::size_t columns)
{
    // The first test relies on this spread to reach all four classes. Both logarithmic ends, 0.5
    // and 1e40, are positive.
    return {{MapAxis{kH, 0.1, 4.0, rows, SweepSpacing::Even}, MapAxis{kPR, 0.5, 1e40, columns, SweepSpacing::Logarithmic}},
            kDefaultParameters};
}

// Classifies a point independently of the map. A fault is Faulted, a negative case 1 is Rejected,
// and only an Ok run goes on to the range check, which yields OutsideRange or Completed.
SetClass ExpectedClass(const OperatingParameters& params)
{
    const Evaluation evaluation = EvaluateParameterSet(params);
    switch (evaluation.ending.kind) {
    case ModelEndingKind::Fault:
        return SetClass::Faulted;
    case ModelEndingKind::Case1Negative:
        return SetClass::Rejected;
    case ModelEndingKind::Ok:
        break;
    }
    return FirstRangeViolation(params, evaluation) ? SetClass::OutsideRange : SetClass::Completed;
}

std::uint64_t Bits(double value)
{
    // Comparing bits makes NaNs and signed zeros match exactly, which == would not check.
    return std::bit_cast<std::uint64_t>(value);
}

// Every point of a map as the chunks hand it over, in order.
struct MapPoint {
    std::size_t row = 0;
    std::size_t column = 0;
    OperatingParameters params;
    SetClass pointClass = SetClass::Completed;
    // One Q output per batch case, zero until Points fills it.
    std::array<double, kBatchCases> Q{};
};

std::vector<MapPoint> Points(const MapRequest& request, unsigned threads)
{
    std::vector<MapPoint> points;
    RunMap(request, WithThreads(threads), [&points](const MapChunk& chunk) {
        // Sets inside a chunk run row-major over the chunk's own columns: set / Columns is the row
        // offset and set % Columns the column offset. For example, a chunk starting at row 2,
        // column 0 with 13 columns places set 15 at row 3, column 2.
        for (std::size_t set = 0; set < chunk.Sets(); ++set) {
            MapPoint point{chunk.FirstRow() + set / chunk.Columns(), chunk.FirstColumn() + set % chunk.Columns(),
                           chunk.ParametersAt(set), chunk.ClassAt(set), {}};
            for (std::size_t c = 0; c < kBatchCases; ++c) {
                // The trailing 0.0 is the extra argument QuantityAt takes; the MassOutput check
                // elsewhere passes 0.55 there.
                point.Q[c] = chunk.QuantityAt(set, c, MapQuantity::Output, 0.0);
            }
            points.push_back(point);
        }
    });
    // The tests require this list in row-major order even with several threads, so RunMap must
    // hand chunks to the callback in grid order.
    return points;
}

TEST(OperatingMap, EveryPointInOrderAsTheModelGivesIt)
{
    const MapRequest request = MixedMap(9, 13);
    const SweepRequest rows = AxisSweep(request, 0);
    const SweepRequest columns = AxisSweep(request, 1);
    const std::vector<MapPoint> points = Points(request, 1);
    // 9 rows by 13 columns: 117 points.
    ASSERT_EQ(points.size(), 9U * 13U);
    std::set<SetClass> classes;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const MapPoint& point = points[k];
        // Checks row-major order across chunk edges; for example, point 27 must be row 2, column
        // 1.
        ASSERT_EQ(point.row, k / 13);
        ASSERT_EQ(point.column, k % 13);
        EXPECT_EQ(point.params.ChannelHeight, SweepValue(rows, point.row));
        EXPECT_EQ(point.params.PressureRatio, SweepValue(columns, point.column));
        EXPECT_EQ(point.params.ScrewSpeed, kDefaultParameters.ScrewSpeed);
        const Evaluation evaluation = EvaluateParameterSet(point.params);
        for (std::size_t c = 0; c < kBatchCases; ++c) {
            const CaseOutcome& outcome = evaluation.cases[c];
            // A faulted case reads as NaN in the map. Otherwise the map must hold the very bits
            // the model gives.
            if (outcome.fault) {
                EXPECT_TRUE(std::isnan(point.Q[c]));
            } else {
                EXPECT_EQ(Bits(point.Q[c]), Bits(outcome.result.Q)) << "point " << k << ", case " << c + 1;
            }
        }
        EXPECT_EQ(point.pointClass, ExpectedClass(point.params)) << "point " << k;
        classes.insert(point.pointClass);
    }
    // All four classes must appear, or the class checks would not cover every ending.
    EXPECT_EQ(classes.size(), 4U) << "the map crosses every class";
}

// Rows longer than a chunk are cut into pieces, short rows are gathered; the
// results are the same bits on one thread and on several.
TEST(OperatingMap, ChunksCoverTheGridOnceWhateverTheThreads)
{
    // The first map's rows are 5 sets longer than a chunk, so each row is cut. The second has
    // 64-column rows and kMapChunkSets / 64 + 3 rows, so chunks gather several rows and more than
    // one chunk is needed.
    const std::vector<MapRequest> requests{MixedMap(3, kMapChunkSets + 5), MixedMap(kMapChunkSets / 64 + 3, 64)};
    for (const MapRequest& request : requests) {
        const std::vector<MapPoint> single = Points(request, 1);
        // Three threads against one: the order, classes and bits must be identical.
        const std::vector<MapPoint> threaded = Points(request, 3);
        const std::size_t columns = request.axes[1].steps;
        ASSERT_EQ(single.size(), request.axes[0].steps * columns);
        ASSERT_EQ(threaded.size(), single.size());
        for (std::size_t k = 0; k < single.size(); ++k) {
            ASSERT_EQ(single[k].row * columns + single[k].column, k);
            ASSERT_EQ(threaded[k].row * columns + threaded[k].column, k);
            ASSERT_EQ(threaded[k].pointClass, single[k].pointClass);
            for (std::size_t c = 0; c < kBatchCases; ++c) {
                ASSERT_EQ(Bits(threaded[k].Q[c]), Bits(single[k].Q[c])) << "point " << k;
            }
        }
    }
}

TEST(OperatingMap, QuantitiesAndEvaluationsOfEveryEnding)
{
    const MapRequest request = MixedMap(7, 11);
    RunMap(request, WithThreads(2), [](const MapChunk& chunk) {
        for (std::size_t set = 0; set < chunk.Sets(); ++set) {
            const OperatingParameters params = chunk.ParametersAt(set);
            const Evaluation expected = EvaluateParameterSet(params);
            const Evaluation given = chunk.EvaluationAt(set);
            EXPECT_EQ(given.ending, expected.ending);
            // A chunk's evaluation keeps geometry only when the run did not end Ok and the model
            // produced geometry.
            EXPECT_EQ(given.geometry.has_value(), expected.ending.kind != ModelEndingKind::Ok && expected.geometry);
            EXPECT_EQ(chunk.RangeViolationAt(set), FirstRangeViolation(params, expected));
            for (std::size_t c = 0; c < kBatchCases; ++c) {
                const CaseOutcome& outcome = expected.cases[c];
                EXPECT_EQ(given.cases[c].fault, outcome.fault);
                if (outcome.fault) {
                    continue;
                }
                EXPECT_EQ(Bits(given.cases[c].result.Q), Bits(outcome.result.Q));
                EXPECT_EQ(Bits(given.cases[c].result.phi), Bits(outcome.result.phi));
                // Angle must equal phi in degrees, and MassOutput must equal MassOutput of Q with
                // the trailing argument 0.55.
                EXPECT_EQ(Bits(chunk.QuantityAt(set, c, MapQuantity::Angle, 0.0)), Bits(Degrees(outcome.result.phi)));
                EXPECT_EQ(Bits(chunk.QuantityAt(set, c, MapQuantity::MassOutput, 0.55)),
                          Bits(MassOutput(outcome.result.Q, 0.55)));
            }
        }
    });
}

TEST(OperatingMap, SampledIndicesSpreadEvenlyWithTheEnds)
{
    struct Case {
        std::size_t count;
        std::size_t most;
        std::vector<std::size_t> indices;
    };
    // Each row is count, then most, then the expected indices. When count fits within most, every
    // index comes back. Otherwise the rows here keep both ends and spread the rest: 10 by 4 gives
    // 0, 3, 6, 9, and 1001 by 3 gives the midpoint 500. Asking for 1 still returns both ends.
    const std::vector<Case> cases{
        {5, 10, {0, 1, 2, 3, 4}},
        {5, 5, {0, 1, 2, 3, 4}},
        {10, 4, {0, 3, 6, 9}},
        {1001, 3, {0, 500, 1000}},
        {7, 1, {0, 6}},
        {10'000'000, 2, {0, 9'999'999}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SampledIndices(c.count, c.most), c.indices) << c.count << " by " << c.most;
    }
    // Checks 4001 by 1200 without listing the indices: the exact count, strictly rising values so
    // none repeats, and the last end kept.
    const std::vector<std::size_t> many = SampledIndices(4001, 1200);
    ASSERT_EQ(many.size(), 1200U);
    for (std::size_t j = 1; j < many.size(); ++j) {
        EXPECT_LT(many[j - 1], many[j]);
    }
    EXPECT_EQ(many.back(), 4000U);
}

TEST(OperatingMap, GridKeepsTheQuantityAndClassOfItsRowsAndColumns)
{
    // kMapChunkSets / 100 + 7 rows of 301 columns span several chunks, while the grid keeps 40
    // sampled rows and 40 sampled columns.
    const MapRequest request = MixedMap(kMapChunkSets / 100 + 7, 301);
    const std::vector<std::size_t> keptRows = SampledIndices(request.axes[0].steps, 40);
    MapGrid grid(request, 40, 3, MapQuantity::Angle, 0.0);
    // A 5 by 4 map is smaller than 10 each way, so every row and column is kept, including the
    // 1e40 end.
    MapGrid full(MixedMap(5, 4), 10, 0, MapQuantity::Output, 0.0);
    RunMap(request, WithThreads(2), [&grid](const MapChunk& chunk) { grid.Add(chunk); });
    RunMap(MixedMap(5, 4), WithThreads(1), [&full](const MapChunk& chunk) { full.Add(chunk); });
    ASSERT_EQ(grid.AxisValues(0).size(), 40U);
    ASSERT_EQ(grid.AxisValues(1).size(), 40U);
    const std::vector<std::size_t> keptColumns = SampledIndices(request.axes[1].steps, 40);
    for (std::size_t i = 0; i < 40; ++i) {
        for (std::size_t j = 0; j < 40; ++j) {
            OperatingParameters params = kDefaultParameters;
            params.ChannelHeight = SweepValue(AxisSweep(request, 0), keptRows[i]);
            params.PressureRatio = SweepValue(AxisSweep(request, 1), keptColumns[j]);
            ASSERT_EQ(grid.AxisValues(0)[i], params.ChannelHeight);
            ASSERT_EQ(grid.AxisValues(1)[j], params.PressureRatio);
            const Evaluation evaluation = EvaluateParameterSet(params);
            // Case index 3 is the one the grid was built with, as its third constructor argument.
            const CaseOutcome& outcome = evaluation.cases[3];
            EXPECT_EQ(grid.ClassOf(i, j), ExpectedClass(params));
            if (outcome.fault) {
                EXPECT_TRUE(std::isnan(grid.Value(i, j)));
            } else {
                EXPECT_EQ(Bits(grid.Value(i, j)), Bits(Degrees(outcome.result.phi)));
            }
        }
    }
    ASSERT_EQ(full.AxisValues(0).size(), 5U);
    ASSERT_EQ(full.AxisValues(1).size(), 4U);
    EXPECT_EQ(full.AxisValues(1).back(), 1e40);
}

TEST(OperatingMap, LimitLineFollowsTheZoneLimitsAcrossTheOtherAxis)
{
    // The values traced across the non-limit axis. The axis ends in the request are placeholders,
    // because LimitLine reads axisValues.
    const std::vector<double> speeds{10.0, 52.0, 200.0};
    struct Case {
        std::string name;
        std::array<std::size_t, kMapAxes> parameters;
        std::optional<std::size_t> limitAxis;
        std::vector<double> others;
    };
    const std::vector<Case> cases{
        {"PR by N", {kPR, kN}, 0, speeds},
        {"N by PR", {kN, kPR}, 1, speeds},
        {"N by LD", {kN, kLD}, 1, speeds},
        {"LD by PR: the pressure ratio's limit", {kLD, kPR}, 1, {1.0, 4.0, 8.0}},
        {"N by H: none", {kN, kH}, std::nullopt, speeds},
    };
    for (const Case& c : cases) {
        const std::vector<double>& others = c.others;
        MapRequest request{{MapAxis{c.parameters[0], 1.0, 2.0}, MapAxis{c.parameters[1], 1.0, 2.0}}, kDefaultParameters};
        const std::vector<double> ignored{1.0, 2.0};
        // The non-limit axis gets the values to trace across; the limit axis gets placeholder
        // values.
        const std::array<std::vector<double>, kMapAxes> axisValues =
            c.limitAxis == 1 ? std::array{others, ignored} : std::array{ignored, others};
        const std::optional<MapLimitLine> line = LimitLine(request, axisValues);
        ASSERT_EQ(line.has_value(), c.limitAxis.has_value()) << c.name;
        if (!line) {
            continue;
        }
        EXPECT_EQ(line->limitAxis, *c.limitAxis) << c.name;
        ASSERT_EQ(line->limits.size(), others.size());
        // The parameter of the non-limit axis, set to each traced value before the zone limits are
        // computed.
        const std::size_t other = c.parameters[1 - *c.limitAxis];
        for (std::size_t k = 0; k < others.size(); ++k) {
            OperatingParameters params = kDefaultParameters;
            params.*kParameters[other].field = others[k];
            const ZoneLimits limits = ComputeZoneLimits(params);
            // A pressure-ratio limit axis is compared with prMax, any other limit axis with ldMin.
            // In the "N by H" row neither axis is PR or LD, so no line is expected.
            EXPECT_EQ(line->limits[k], c.parameters[*c.limitAxis] == kPR ? limits.prMax : limits.ldMin) << c.name;
            ASSERT_TRUE(line->limits[k].has_value()) << c.name;
        }
    }
}

TEST(OperatingMap, RequestFaultsNameTheAxis)
{
    struct Case {
        std::string name;
        MapAxis first;
        MapAxis second;
        std::optional<MapRequestFault> fault;
    };
    // Five steps from 10 to 100 on kN, which passes every check.
    const MapAxis good{kN, 10.0, 100.0, 5};
    const std::vector<Case> cases{
        {"both usable", good, {kH, 0.5, 2.0, 3}, std::nullopt},
        {"one step on the first", {kN, 10.0, 100.0, 1}, good, MapAxisFault{0, SweepRequestFault::StepsOutOfRange}},
        {"too many on the second", {kH, 0.5, 2.0, 3}, {kN, 1.0, 2.0, kMaxSweepSteps + 1},
         MapAxisFault{1, SweepRequestFault::StepsOutOfRange}},
        {"equal ends on the second", {kH, 0.5, 2.0, 3}, {kN, 2.0, 2.0, 3}, MapAxisFault{1, SweepRequestFault::EqualEnds}},
        {"logarithmic through 0 on the first", {kH, 0.0, 2.0, 3, SweepSpacing::Logarithmic}, good,
         MapAxisFault{0, SweepRequestFault::LogarithmicEndNotPositive}},
        {"the first axis's fault before the same parameter", {kN, 1.0, 1.0, 3}, good,
         MapAxisFault{0, SweepRequestFault::EqualEnds}},
        {"one parameter twice", good, {kN, 1.0, 2.0, 3}, MapSameParameter{}},
    };
    for (const Case& c : cases) {
        // Faults are variant alternatives: index() compares their kind, and axis faults also
        // compare the axis and the sweep fault. The "first axis's fault" row expects a fault on
        // the first axis to be reported before the same-parameter check.
        const auto fault = CheckMapRequest({{c.first, c.second}, kDefaultParameters});
        ASSERT_EQ(fault.has_value(), c.fault.has_value()) << c.name;
        if (!fault) {
            continue;
        }
        ASSERT_EQ(fault->index(), c.fault->index()) << c.name;
        if (const auto* axis = std::get_if<MapAxisFault>(&*fault)) {
            EXPECT_EQ(axis->axis, std::get<MapAxisFault>(*c.fault).axis) << c.name;
            EXPECT_EQ(axis->fault, std::get<MapAxisFault>(*c.fault).fault) << c.name;
        }
    }
}

} // namespace
} // namespace feedzone
