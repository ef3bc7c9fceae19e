/*
 * Tests the sweep of one operating parameter over a range of points. SweepValue fixes where each
 * point lies, for even and logarithmic spacing, with exact ends and finite values even near the
 * largest double. ComputeSweep and RunSweep evaluate the points through the batch path, and each
 * result is compared with a direct EvaluateParameterSet on the same set. AppendSweepCsv writes the
 * points as a table, which the tests read back through ParseCsv, checking columns, empty cells and
 * the validity column.
 */
#include "output/result_columns.h"
#include "analysis/batch_evaluation.h"
#include "analysis/physical_range.h"
#include "analysis/sweep.h"
#include "model/parameter_table.h"
#include "output/sweep_csv.h"

#include "output/csv.h"
#include "tests/support/default_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace feedzone {
namespace {

using test::DefaultParameters;

// Sweep requests name a parameter by its index in the parameter table; these indices are the ones
// used for L/D and screw friction.
constexpr std::size_t kLengthToDiameter = 2;
constexpr std::size_t kScrewFriction = 9;

SweepRequest Request(std::size_t parameter, double from, double to, std::size_t steps)
{
    return {parameter, from, to, steps, DefaultParameters()};
}

// Parses the whole cell with from_chars; a parse error or trailing text fails the test, and the
// returned value then stays 0.
double ReadNumber(const std::string& text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(error, std::errc{}) << text;
    EXPECT_EQ(end, text.data() + text.size()) << text;
    return value;
}

// steps counts points with both ends included, so the step is (to - from) / (steps - 1). For
// example, 0.6 to 1.2 in 61 points steps by 0.01. A descending sweep and a two-point sweep are
// covered too.
TEST(SweepValues, AreEvenlySpacedAndHitBothEndsExactly)
{
    for (const SweepRequest& request : {Request(kLengthToDiameter, 0.6, 1.2, 61), Request(kLengthToDiameter, 1.2, 0.6, 7),
                                        Request(kScrewFriction, 0.1, 0.3, 2)}) {
        SCOPED_TRACE(request.steps);
        // Exact equality: the ends must come out as given, with no rounding drift.
        EXPECT_EQ(SweepValue(request, 0), request.from);
        EXPECT_EQ(SweepValue(request, request.steps - 1), request.to);
        const double step = (request.to - request.from) / static_cast<double>(request.steps - 1);
        for (std::size_t i = 1; i < request.steps; ++i) {
            EXPECT_NEAR(SweepValue(request, i) - SweepValue(request, i - 1), step, 1e-12);
        }
    }
}

// Every value of 0.6 to 1.2 and of 0.1 to 1.0 by 0.01 prints in four characters or fewer, as in
// "0.62". So each point is the double nearest its round decimal, not a sum of steps with error
// built up.
TEST(SweepValues, StepThroughRoundDecimalsWithoutLeavingTheNearestDouble)
{
    for (const SweepRequest& request : {Request(kLengthToDiameter, 0.6, 1.2, 61), Request(kScrewFriction, 0.1, 1.0, 91)}) {
        for (std::size_t i = 0; i < request.steps; ++i) {
            const std::string text = FormatCsvNumber(SweepValue(request, i));
            EXPECT_LE(text.size(), 4U) << text;
        }
    }
    // 0 to 1 in 4 points must give exactly the doubles 1.0/3.0 and 2.0/3.0.
    const SweepRequest thirds = Request(kLengthToDiameter, 0.0, 1.0, 4);
    EXPECT_EQ(SweepValue(thirds, 1), 1.0 / 3.0);
    EXPECT_EQ(SweepValue(thirds, 2), 2.0 / 3.0);
    const SweepRequest ld = Request(kLengthToDiameter, 0.6, 2.0, 141);
    EXPECT_EQ(FormatCsvNumber(SweepValue(ld, 2)), "0.62");
}

// Logarithmic steps multiply by one factor and end exactly at both ends, up or
// down, even across thirty-two decades.
TEST(SweepValues, LogarithmicStepsMultiplyByOneFactor)
{
    constexpr std::size_t kPressureRatio = 6;
    // 0.1 to 1000 in 5 logarithmic points is exactly the powers of ten, so each step multiplies by
    // 10.
    const SweepRequest decades{kPressureRatio, 0.1, 1000.0, 5, DefaultParameters(), SweepSpacing::Logarithmic};
    const std::vector<double> expected{0.1, 1.0, 10.0, 100.0, 1000.0};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(SweepValue(decades, i), expected[i]);
    }
    for (const SweepRequest& request :
         {SweepRequest{kPressureRatio, 1.0, 1e32, 301, DefaultParameters(), SweepSpacing::Logarithmic},
          SweepRequest{kScrewFriction, 0.3, 0.01, 7, DefaultParameters(), SweepSpacing::Logarithmic},
          SweepRequest{kPressureRatio, 1e-300, 1e300, 61, DefaultParameters(), SweepSpacing::Logarithmic}}) {
        SCOPED_TRACE(testing::Message() << request.from << " to " << request.to);
        EXPECT_EQ(SweepValue(request, 0), request.from);
        EXPECT_EQ(SweepValue(request, request.steps - 1), request.to);
        // The common ratio is exp of the log range over steps - 1. Each neighbouring pair must
        // match it within 1e-12 relative, over 32 decades, downwards, and over 600 decades.
        const double factor =
            std::exp((std::log(request.to) - std::log(request.from)) / static_cast<double>(request.steps - 1));
        for (std::size_t i = 1; i < request.steps; ++i) {
            EXPECT_NEAR(SweepValue(request, i) / SweepValue(request, i - 1) / factor, 1.0, 1e-12) << i;
        }
    }
}

// Ends near the largest double: the values between stay finite, in order and
// within the interval, wherever the weighted sum of the ends would overflow.
TEST(SweepValues, StayFiniteBetweenEndsNearTheLargestDouble)
{
    constexpr double kHuge = std::numeric_limits<double>::max();
    for (const SweepRequest& request :
         {Request(kLengthToDiameter, 1e308, -1e308, 5), Request(kLengthToDiameter, -kHuge, kHuge, 7),
          Request(kLengthToDiameter, kHuge, 1e308, 3), Request(kLengthToDiameter, 1e300, 2e300, 10'000'000)}) {
        SCOPED_TRACE(testing::Message() << request.from << " to " << request.to);
        const double low = std::min(request.from, request.to);
        const double high = std::max(request.from, request.to);
        // previous starts at FROM, so the first value must also lie on the sweep's side of it.
        double previous = request.from;
        const std::size_t stride = request.steps > 1000 ? 999'983 : 1;
        for (std::size_t i = 0; i < request.steps; i += stride) {
            const double value = SweepValue(request, i);
            ASSERT_TRUE(std::isfinite(value)) << i;
            EXPECT_GE(value, low);
            EXPECT_LE(value, high);
            if (request.to > request.from) {
                EXPECT_GE(value, previous) << i;
            } else {
                EXPECT_LE(value, previous) << i;
            }
            previous = value;
        }
    }
    // The middle of five points from 1e308 to -1e308 is exactly 0.
    EXPECT_EQ(SweepValue(Request(kLengthToDiameter, 1e308, -1e308, 5), 2), 0.0);
}

// Ends a few units in the last place apart, where the round decimal nearest a
// value between them lies beyond an end: 0.3 beside 0.1 + 0.2.
TEST(SweepValues, StayWithinEndsThatAreNeighbouringDoubles)
{
    // 0.1 + 0.2 is the double just above 0.3, so 0.3 lies outside these ends, and no point may
    // round onto it.
    const double from = 0.1 + 0.2;
    const double to = std::nextafter(std::nextafter(from, 1.0), 1.0);
    for (const SweepSpacing spacing : {SweepSpacing::Even, SweepSpacing::Logarithmic}) {
        for (const auto& [first, last] : {std::pair{from, to}, std::pair{to, from}}) {
            const SweepRequest request{kLengthToDiameter, first, last, 5, DefaultParameters(), spacing};
            SCOPED_TRACE(testing::Message() << first << " to " << last);
            for (std::size_t i = 0; i < request.steps; ++i) {
                EXPECT_GE(SweepValue(request, i), from) << i;
                EXPECT_LE(SweepValue(request, i), to) << i;
            }
        }
    }
}

// L/D from 0.6 to 1.2 in steps of 0.01: the window's run faults in Case 1 for the
// shortest zones, then rejects a negative Case 1, then succeeds; Cases 2 to 4 do
// not depend on L/D and compute everywhere.
TEST(Sweep, LengthToDiameterPassesFaultThenRejectionThenSuccess)
{
    const std::vector<SweepPoint> points = ComputeSweep(Request(kLengthToDiameter, 0.6, 1.2, 61));
    ASSERT_EQ(points.size(), 61U);
    // Finds the point within 1e-9 of a value and gives its run status text, or "no point" if there
    // is none.
    const auto statusNear = [&points](double value) {
        for (const SweepPoint& point : points) {
            if (std::abs(point.value - value) < 1e-9) {
                return RunStatusText(point.outcome.ending);
            }
        }
        return std::string("no point");
    };
    EXPECT_EQ(statusNear(0.70), "invalid operation in case 1");
    EXPECT_EQ(statusNear(0.74), "case 1 negative");
    EXPECT_EQ(statusNear(1.0), "ok");

    // Folds runs of equal statuses into blocks. The three expected blocks show that each status
    // forms one unbroken run, in this order.
    std::vector<std::string> blocks;
    for (const SweepPoint& point : points) {
        const std::string status = RunStatusText(point.outcome.ending);
        if (blocks.empty() || blocks.back() != status) {
            blocks.push_back(status);
        }
        // Indices 1 to 3 are Cases 2 to 4, which must compute at every point and match the first
        // point's output.
        for (std::size_t i = 1; i < 4; ++i) {
            ASSERT_FALSE(point.outcome.cases[i].fault);
            EXPECT_DOUBLE_EQ(point.outcome.cases[i].result.Q, points.front().outcome.cases[i].result.Q);
        }
    }
    EXPECT_EQ(blocks, (std::vector<std::string>{"invalid operation in case 1", "case 1 negative", "ok"}));
}

TEST(Sweep, WithoutScrewFrictionCasesTwoToFourCoincide)
{
    // Screw friction from 0.25 down to 0 in 6 points ends exactly at 0. There Cases 2 to 4
    // coincide; above it their outputs strictly decrease from Case 2 to Case 4.
    const std::vector<SweepPoint> points = ComputeSweep(Request(kScrewFriction, 0.25, 0.0, 6));
    for (const SweepPoint& point : points) {
        SCOPED_TRACE(point.value);
        const auto& cases = point.outcome.cases;
        if (point.value == 0.0) {
            EXPECT_EQ(cases[2].result.Q, cases[1].result.Q);
            EXPECT_EQ(cases[3].result.Q, cases[1].result.Q);
        } else {
            EXPECT_GT(cases[1].result.Q, cases[2].result.Q);
            EXPECT_GT(cases[2].result.Q, cases[3].result.Q);
        }
    }
    EXPECT_EQ(points.back().value, 0.0);
}

TEST(SweepCsv, HasOneRecordPerPointWithValuesThatReadBack)
{
    const SweepRequest request = Request(kLengthToDiameter, 0.6, 1.2, 61);
    const std::vector<SweepPoint> points = ComputeSweep(request);
    std::string csv;
    // Without a bulk density there are no mass columns: the parameter, three cells for each of
    // four cases, then run_status, reason and validity.
    AppendSweepCsv(csv, kLengthToDiameter, points, std::nullopt);
    const std::vector<CsvRecord> records = ParseCsv(csv);
    // One header record plus one record for each of the 61 points.
    ASSERT_EQ(records.size(), 62U);
    EXPECT_EQ(records[0].fields,
              (std::vector<std::string>{"LD", "phi1_deg", "Q1_cm3_per_s", "status1", "phi2_deg", "Q2_cm3_per_s",
                                        "status2", "phi3_deg", "Q3_cm3_per_s", "status3", "phi4_deg",
                                        "Q4_cm3_per_s", "status4", "run_status", "reason", "validity"}));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::vector<std::string>& fields = records[i + 1].fields;
        SCOPED_TRACE(fields[0]);
        ASSERT_EQ(fields.size(), 16U);
        // Exact equality: the printed value must read back to the very double of the sweep.
        EXPECT_EQ(ReadNumber(fields[0]), SweepValue(request, i));
        EXPECT_EQ(fields[13], RunStatusText(points[i].outcome.ending));
        // The reason cell is filled exactly when the run status is not "ok".
        EXPECT_EQ(fields[14].empty(), fields[13] == "ok") << "a reason exactly where the run is not ok";
        // A faulted case leaves its angle and output cells empty; otherwise the angle is printed
        // in degrees, converted from the model's radians.
        if (points[i].outcome.cases[0].fault) {
            EXPECT_EQ(fields[1], "");
            EXPECT_EQ(fields[2], "");
            EXPECT_EQ(fields[3], "invalid operation");
        } else {
            EXPECT_EQ(ReadNumber(fields[2]), points[i].outcome.cases[0].result.Q);
            EXPECT_NEAR(ReadNumber(fields[1]), points[i].outcome.cases[0].result.phi * 180.0 / std::numbers::pi, 1e-9);
            EXPECT_EQ(fields[3], "ok");
        }
    }
}

// The validity cell names the first condition of the physical range a point
// breaks, whether or not its run completes: the spike of Case 1 just above the
// fault range of f_bc completes as "ok" with a negative conveying angle, and a
// channel deeper than the radius leaves the screw without a root.
TEST(SweepCsv, ValidityNamesTheFirstBrokenConditionOfEachPoint)
{
    // Parameter table indices for the channel height and the circumferential barrel friction.
    constexpr std::size_t kChannelHeight = 1;
    constexpr std::size_t kBarrelFrictionCircum = 8;
    struct Case {
        std::size_t parameter;
        std::string value;
        std::string runStatus;
        std::string validity;
    };
    const std::vector<Case> cases{
        {kBarrelFrictionCircum, "0.1", "invalid operation in case 1", "0 < phi_1 < 90 deg"},
        {kBarrelFrictionCircum, "0.215", "ok", "0 < phi_1 < 90 deg"},
        {kBarrelFrictionCircum, "0.225", "case 1 negative", "0 < phi_1 < 90 deg"},
        {kBarrelFrictionCircum, "0.26", "ok", ""},
        {kChannelHeight, "1.4", "ok", ""},
        {kChannelHeight, "4", "ok", "0 < H < D/2"},
    };
    // f_bc from 0.1 to 1 in 181 points steps by 0.005, and H from 1.4 to 4 in 14 points steps by
    // 0.2, so every listed value is a sweep point.
    for (const std::size_t parameter : {kBarrelFrictionCircum, kChannelHeight}) {
        const SweepRequest request = parameter == kChannelHeight ? Request(parameter, 1.4, 4.0, 14)
                                                                 : Request(parameter, 0.1, 1.0, 181);
        std::string csv;
        AppendSweepCsv(csv, parameter, ComputeSweep(request), std::nullopt);
        const std::vector<CsvRecord> records = ParseCsv(csv);
        ASSERT_EQ(records[0].fields.back(), "validity");
        for (const Case& c : cases) {
            if (c.parameter != parameter) {
                continue;
            }
            SCOPED_TRACE(c.value);
            // Rows are found by their printed first cell, so each value must print exactly as
            // listed.
            const auto row = std::find_if(records.begin(), records.end(),
                                          [&c](const CsvRecord& record) { return record.fields[0] == c.value; });
            ASSERT_NE(row, records.end());
            EXPECT_EQ(row->fields[13], c.runStatus);
            // Validity is the last of the 16 columns.
            EXPECT_EQ(row->fields[15], c.validity);
        }
    }
}

// No cell of the table is ever "inf" or "nan": a mass output beyond the double
// range leaves its cell empty and marks its case as an overflow.
TEST(SweepCsv, MassBeyondTheDoubleRangeIsAnOverflowNotInfinity)
{
    // The middle of the five points is L/D = 0, where Case 1 divides by zero.
    const std::vector<SweepPoint> points = ComputeSweep(Request(kLengthToDiameter, 1e308, -1e308, 5));
    std::string csv;
    // A bulk density of 1e308 adds mass columns, so each case takes four cells: angle, Q, mass and
    // status. For zero-based case c these sit at 4c+1 to 4c+4.
    AppendSweepCsv(csv, kLengthToDiameter, points, 1e308);
    EXPECT_EQ(csv.find("inf"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("nan"), std::string::npos) << csv;
    const std::vector<CsvRecord> records = ParseCsv(csv);
    ASSERT_EQ(records.size(), 6U);
    const std::vector<std::string>& middle = records[3].fields;
    EXPECT_EQ(middle[0], "0");
    // Cell 4 is Case 1's status.
    EXPECT_EQ(middle[4], "division by zero") << "case 1 divides by a zero down-channel length";
    for (std::size_t c = 1; c < 4; ++c) {
        SCOPED_TRACE(c + 1);
        EXPECT_NE(middle[4 * c + 2], "") << "Q computed";
        EXPECT_EQ(middle[4 * c + 3], "") << "mass beyond the double range";
        EXPECT_EQ(middle[4 * c + 4], "overflow");
    }
}

TEST(SweepCsv, BulkDensityAddsMassOutputInKilogramsPerHour)
{
    // Two points, L/D = 0.70 and 8.0, with bulk density 0.5.
    const std::vector<SweepPoint> points = ComputeSweep(Request(kLengthToDiameter, 0.70, 8.0, 2));
    std::string csv;
    AppendSweepCsv(csv, kLengthToDiameter, points, 0.5);
    const std::vector<CsvRecord> records = ParseCsv(csv);
    ASSERT_EQ(records.size(), 3U);
    // Four extra mass columns bring the table to 20 columns.
    ASSERT_EQ(records[0].fields.size(), 20U);
    EXPECT_EQ(records[0].fields[3], "mass1_kg_per_h");
    EXPECT_EQ(records[1].fields[3], "") << "no mass output for a faulted case";
    const double q2 = ReadNumber(records[1].fields[6]);
    // The mass is Q times the density times 3600 / 1000. With density 0.5 that factor is 1.8.
    EXPECT_NEAR(ReadNumber(records[1].fields[7]), q2 * 0.5 * 3600.0 / 1000.0, 1e-9);
    // At L/D = 8 Case 1 gives about 95.514416 cm3/s, so its mass is 1.8 times that.
    EXPECT_NEAR(ReadNumber(records[2].fields[3]), 95.514416 * 1.8, 1e-5);
}

// The sweep goes through the batch evaluation in chunks over threads: every
// point, of every ending and inside or outside the range, is the set's own
// evaluation, in order, whatever the threads.
TEST(Sweep, PointsAreEachSetsEvaluationOnAnyThreadCount)
{
    // One more than a chunk's worth of points plus 4500, so the run spans at least two chunks.
    const SweepRequest request{kLengthToDiameter, 0.6, 3.0, kSweepChunkPoints + 4501, DefaultParameters()};
    for (const unsigned threads : {1U, 2U, 3U}) {
        std::size_t i = 0;
        std::size_t stopped = 0;
        // RunSweep calls back for each point; the counter i checks that points arrive in sweep
        // order.
        RunSweep(
            request,
            [&](const SweepPoint& point) {
                const double value = SweepValue(request, i++);
                ASSERT_EQ(point.value, value);
                OperatingParameters params = DefaultParameters();
                params.LengthToDiameter = value;
                const Evaluation expected = EvaluateParameterSet(params);
                EXPECT_EQ(point.params.LengthToDiameter, value);
                EXPECT_EQ(RunStatusText(point.outcome.ending), RunStatusText(expected.ending)) << value;
                // The point's range violation must equal the first one found for the set and its
                // direct evaluation.
                EXPECT_EQ(point.rangeViolation, FirstRangeViolation(params, expected)) << value;
                for (std::size_t c = 0; c < kBatchCases; ++c) {
                    EXPECT_EQ(point.outcome.cases[c].fault, expected.cases[c].fault) << value;
                    if (!expected.cases[c].fault) {
                        EXPECT_EQ(point.outcome.cases[c].result.Q, expected.cases[c].result.Q) << value;
                        EXPECT_EQ(point.outcome.cases[c].result.phi, expected.cases[c].result.phi) << value;
                    }
                }
                // Counts points whose run does not end Ok, to show the sweep crosses into the
                // fault region.
                stopped += expected.ending.kind != ModelEndingKind::Ok ? 1 : 0;
            },
            WithThreads(threads));
        // Every point is delivered, once each, whatever the number of threads.
        EXPECT_EQ(i, request.steps);
        EXPECT_GT(stopped, 0U) << "the sweep should cross the zone's shortest length";
    }
}

} // namespace
} // namespace feedzone
