/*
 * Tests the solver that looks for the value of one operating parameter at which one case's output
 * Q equals a target, and the text that reports its results. Each answer is checked against the
 * model evaluated directly. Small builders make requests from the default parameters and set the
 * logarithmic and outside-range options. ModelOutput evaluates the model again at a chosen value.
 * NeighboursBracketTheTarget checks that no closer double exists. Later tests cover the wording of
 * the no-solution message and the text and JSON forms of a solution.
 */
#include "analysis/solve.h"
#include "model/parameter_table.h"
#include "output/solve_json.h"
#include "messages/solve_text.h"

#include "analysis/zone_limits.h"
#include "output/csv.h"
#include "output/result_columns.h"
#include "run/evaluation.h"
#include "tests/support/default_parameters.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

namespace feedzone {
namespace {

// The parameter is looked up by its option name, and value() throws if the name is unknown, which
// fails the test. caseIndex is zero-based, so 1 picks Case 2.
SolveRequest Request(std::string_view parameter, double from, double to, double target, std::size_t caseIndex = 0)
{
    return {FindParameter(parameter).value(), from, to, caseIndex, target, test::DefaultParameters()};
}

// Takes the request by value and returns the changed copy, so builders nest, as in
// Logarithmic(Request(...)).
SolveRequest Logarithmic(SolveRequest request)
{
    request.logarithmic = true;
    return request;
}

// Same pattern as Logarithmic: a changed copy, so it wraps any request.
SolveRequest OutsideRangeToo(SolveRequest request)
{
    request.outsideRange = true;
    return request;
}

// The case's output straight from the model, apart from the solver.
std::optional<double> ModelOutput(const SolveRequest& request, double value)
{
    OperatingParameters params = request.base;
    // The table entry's field is a pointer to a member of OperatingParameters, so this sets the
    // swept value in a copy and leaves request.base as it was.
    params.*kParameters[request.parameter].field = value;
    // Evaluates the whole parameter set and keeps only the requested case; a faulted case gives
    // nullopt, so it stays distinct from an output of zero.
    const CaseOutcome outcome = EvaluateParameterSet(params).cases[request.caseIndex];
    return outcome.fault ? std::nullopt : std::optional<double>(outcome.result.Q);
}

// The output minus the target changes sign between the value and one of its
// neighbouring doubles, or is zero there: the refinement went as far as doubles go.
bool NeighboursBracketTheTarget(const SolveRequest& request, double value)
{
    // value() assumes the model computes at the value itself; a fault there throws and fails the
    // test.
    const double here = ModelOutput(request, value).value() - request.target;
    // Checks the next double below and the next double above the value.
    for (const double toward : {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()}) {
        const std::optional<double> Q = ModelOutput(request, std::nextafter(value, toward));
        // A product at or below zero means the two differences differ in sign or one of them is
        // zero; a neighbour that faults, leaving Q empty, does not count.
        if (here == 0.0 || (Q && (*Q - request.target) * here <= 0.0)) {
            return true;
        }
    }
    return false;
}

// One expected solution: a name for SCOPED_TRACE, the request, and open bounds around the answer.
struct Reached {
    const char* name;
    SolveRequest request;
    double low;  // the solution lies between low and high
    double high;
};

// Each target is reached to full precision where the model itself gives it,
// across a fault range at the start (L/D, f_bc), past the singular point of f_bc
// near 0.225, at the crossing nearest FROM of the pitch's maximum, and from
// either end; over ranges of many decades, where an even scan steps over
// everything near the lower end; where the accepted values begin inside one
// interval of the scan; and below zero, where the refinement narrows mirrored.
TEST(Solve, ReachesTheTargetNearestFrom)
{
    // The output at fs = -1e-6, just below zero, becomes the target of the last case, so the
    // answer must land near -1e-6 from a bracket that straddles zero; the zero target in this
    // probe is never used.
    const double nearZero = ModelOutput(Request("fs", 0.0, 0.0, 0.0), -1e-6).value();
    // In the first case, dividing 150 by the mass output of 1 cm3/s at density 0.55 turns 150 kg/h
    // into a volume target in cm3/s.
    const Reached cases[] = {
        {"screw speed for 150 kg/h at 0.55", Request("N", 1.0, 500.0, 150.0 / MassOutput(1.0, 0.55)), 41.0, 41.5},
        {"L/D for 90 cm3/s from the fault range", Request("LD", 0.7, 20.0, 90.0), 2.5, 2.7},
        {"L/D for 90 cm3/s downwards", Request("LD", 20.0, 0.7, 90.0), 2.5, 2.7},
        {"f_bc for 80 cm3/s past the singular point", Request("fbc", 0.1, 1.0, 80.0), 0.43, 0.44},
        {"pitch rising to its maximum", Request("S", 1.0, 30.0, 150.0), 12.0, 13.0},
        {"pitch falling from 30", Request("S", 30.0, 1.0, 150.0), 19.0, 21.0},
        {"Case 2 by channel height", Request("H", 0.2, 3.0, 100.0, 1), 1.3, 1.4},
        {"pressure ratio over forty decades", Request("PR", 1.0, 1e40, 50.0), 2.48e28, 2.49e28},
        {"pressure ratio downwards over forty decades", Request("PR", 1e40, 1.0, 50.0), 2.48e28, 2.49e28},
        {"L/D over six hundred decades, logarithmic", Logarithmic(Request("LD", 1e-300, 1e300, 90.0)), 2.6, 2.61},
        {"L/D from 0, where the values start inside the first interval", Request("LD", 0.0, 1e300, 90.0), 2.6, 2.61},
        {"L/D across zero", Request("LD", -1e300, 1e300, 90.0), 2.6, 2.61},
        {"screw friction below zero", OutsideRangeToo(Request("fs", -0.5, 0.0, 105.0)), -0.39, -0.38},
        {"screw friction just below zero from a bracket across it",
         OutsideRangeToo(Request("fs", -1e-3, 1.001e-3, nearZero)), -1.01e-6, -0.99e-6},
    };
    // For each case the test checks the bounds, the exact model output, closeness to the target
    // within 1e-12 relative, precision to the last double, the iteration and scan counts, and the
    // range flag.
    for (const Reached& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Solve(c.request);
        ASSERT_TRUE(std::holds_alternative<Solution>(result));
        const Solution& solution = std::get<Solution>(result);
        EXPECT_GT(solution.value, c.low);
        EXPECT_LT(solution.value, c.high);
        const std::optional<double> Q = ModelOutput(c.request, solution.value);
        ASSERT_TRUE(Q.has_value());
        // Exact equality: the solver must report the model's own output at the value, not an
        // interpolated one.
        EXPECT_EQ(solution.Q, *Q);
        EXPECT_NEAR(*Q, c.request.target, 1e-12 * c.request.target);
        EXPECT_TRUE(NeighboursBracketTheTarget(c.request, solution.value)) << "full double precision";
        EXPECT_GT(solution.iterations, 0U);
        // Staying below the cap shows the refinement converged rather than running out of
        // iterations.
        EXPECT_LT(solution.iterations, kSolveMaxIterations);
        EXPECT_GE(solution.scanEvaluations, 2U);
        // Among these cases, a range violation is reported exactly for the requests that allow
        // values outside the range; both fs answers lie below zero.
        EXPECT_EQ(solution.rangeViolation.has_value(), c.request.outsideRange);
    }
}

// A target met exactly at FROM is the solution there.
TEST(Solve, TargetAtFromIsFrom)
{
    // The probe only carries the parameter and case. The real target is the output at exactly 52,
    // so the solver must stop at FROM instead of refining to a neighbouring double.
    const SolveRequest probe = Request("N", 52.0, 10.0, 0.0);
    const SolveRequest request = Request("N", 52.0, 10.0, ModelOutput(probe, 52.0).value());
    const auto result = Solve(request);
    ASSERT_TRUE(std::holds_alternative<Solution>(result));
    EXPECT_EQ(std::get<Solution>(result).value, 52.0);
}

// Where the output reaches 0, at the edge of the physical range, the solution
// is the neighbouring double on the range's side.
TEST(Solve, ZeroOutputIsReachedInsideTheRange)
{
    // Zone limits from the same default parameters give the L/D minimum and the pressure ratio
    // maximum at which the output reaches zero.
    const ZoneLimits limits = ComputeZoneLimits(test::DefaultParameters());
    for (const SolveRequest& request : {Request("LD", 0.1, 10.0, 0.0), Request("PR", 1.0, 1e32, 0.0)}) {
        SCOPED_TRACE(kParameters[request.parameter].optionName);
        const auto result = Solve(request);
        ASSERT_TRUE(std::holds_alternative<Solution>(result));
        const Solution& solution = std::get<Solution>(result);
        // Chooses the limit by request: the L/D sweep starts at 0.1, and the pressure ratio sweep
        // runs to 1e32.
        const double limit = request.from == 0.1 ? limits.ldMin.value() : limits.prMax.value();
        EXPECT_NEAR(solution.value, limit, 1e-12 * limit);
        // A Q of zero or more shows the answer sits on the in-range side of the zero crossing.
        EXPECT_GE(solution.Q, 0.0);
        EXPECT_FALSE(solution.rangeViolation.has_value());
    }
}

// f_bc = 0.2147 gives Case 1 300 cm3/s at an angle of -27 degrees: refused, and
// said, unless values outside the physical range are asked for.
TEST(Solve, ValuesOutsideThePhysicalRangeOnlyOnRequest)
{
    // Target 300 is met only near f_bc = 0.2147, where the conveying angle breaks the range, so
    // the default request is refused.
    const SolveRequest request = Request("fbc", 0.1, 1.0, 300.0);
    const auto refused = Solve(request);
    ASSERT_TRUE(std::holds_alternative<NoSolution>(refused));
    const NoSolution& seen = std::get<NoSolution>(refused);
    EXPECT_EQ(seen.outsideSolutions, 1U);
    EXPECT_NEAR(seen.firstOutsideSolution.value(), 0.2147114, 1e-7);
    const RangeViolation angle{RangeCondition::ConveyingAngle, ConveyingCase::FullFrictionWithPressureRise};
    EXPECT_EQ(seen.firstOutsideSolutionCondition, angle);

    // The same request with outsideRange set must return exactly the value the refusal named,
    // together with the same broken condition.
    const auto accepted = Solve(OutsideRangeToo(request));
    ASSERT_TRUE(std::holds_alternative<Solution>(accepted));
    EXPECT_EQ(std::get<Solution>(accepted).value, seen.firstOutsideSolution);
    EXPECT_EQ(std::get<Solution>(accepted).rangeViolation, angle);
}

// Beyond the outputs the case reaches, the answer is their range, taken where
// the case computes inside the physical range only.
TEST(Solve, TargetBeyondReachGivesTheReachedRange)
{
    // 1e6 cm3/s lies beyond what N from 1 to 500 gives; the test expects the lowest and highest
    // outputs at the two ends of the range.
    const SolveRequest request = Request("N", 1.0, 500.0, 1e6);
    const auto result = Solve(request);
    ASSERT_TRUE(std::holds_alternative<NoSolution>(result));
    const NoSolution& reached = std::get<NoSolution>(result);
    EXPECT_EQ(reached.lowest, ModelOutput(request, 1.0));
    EXPECT_EQ(reached.highest, ModelOutput(request, 500.0));
    // A zero sum means no point faulted, lay outside the range, jumped across the target or
    // reached it outside the range.
    EXPECT_EQ(reached.faultedPoints + reached.outsidePoints + reached.jumps + reached.outsideSolutions, 0U);
    // The message prints the reached outputs through FormatCsvNumber, so the expected text builds
    // them the same way.
    EXPECT_EQ(NoSolutionMessage(request, reached, std::nullopt),
              "case 1 does not reach 1e+06 cm3/s inside the physical range with N from 1 to 500: inside the range "
              "its output ranges from " +
                  FormatCsvNumber(*reached.lowest) + " cm3/s to " + FormatCsvNumber(*reached.highest) + " cm3/s");

    // L/D from 0.5 faults first and then computes outside the range; only outputs inside the range
    // may set lowest, which therefore stays at zero or above.
    const SolveRequest fromFault = Request("LD", 0.5, 1.0, 1000.0);
    const auto partly = Solve(fromFault);
    ASSERT_TRUE(std::holds_alternative<NoSolution>(partly));
    const NoSolution& seen = std::get<NoSolution>(partly);
    EXPECT_GE(seen.lowest.value(), 0.0) << "the negative outputs outside the range do not count";
    EXPECT_EQ(seen.highest, ModelOutput(fromFault, 1.0));
    EXPECT_GT(seen.faultedPoints, 0U);
    EXPECT_GT(seen.outsidePoints, 0U);
}

// f_bc from 0.1 to 1: the case faults, then computes outside the physical range
// with a singular point, where its output jumps from above 700 to below -300
// cm3/s, then stays inside it below 100 cm3/s.
TEST(Solve, WhatTheScanSawIsToldWhereNoValueReachesTheTarget)
{
    const SolveRequest request = Request("fbc", 0.1, 1.0, 100.0);
    const auto result = Solve(request);
    ASSERT_TRUE(std::holds_alternative<NoSolution>(result));
    const NoSolution& seen = std::get<NoSolution>(result);
    EXPECT_GE(seen.lowest.value(), 0.0);
    EXPECT_EQ(seen.highest, ModelOutput(request, 1.0));
    EXPECT_GT(seen.faultedPoints, 0U);
    EXPECT_GT(seen.outsidePoints, 0U);
    EXPECT_EQ(seen.outsideCondition,
              (RangeViolation{RangeCondition::ConveyingAngle, ConveyingCase::FullFrictionWithPressureRise}));
    // Some points remain that both compute and lie inside the range.
    EXPECT_LT(seen.faultedPoints + seen.outsidePoints, seen.points);
    EXPECT_EQ(seen.jumps, 1U);
    ASSERT_TRUE(seen.firstJump.has_value());
    // The single jump is placed near 0.225, the singular point of f_bc.
    EXPECT_GT(*seen.firstJump, 0.22);
    EXPECT_LT(*seen.firstJump, 0.23);
    EXPECT_EQ(seen.outsideSolutions, 0U);

    // A narrow bracket around the singular point: no point there lies inside the range, and the
    // one jump is located to a pair of neighbouring doubles.
    const auto single = Solve(Request("fbc", 0.22, 0.23, 80.0));
    ASSERT_TRUE(std::holds_alternative<NoSolution>(single));
    const NoSolution& jump = std::get<NoSolution>(single);
    EXPECT_FALSE(jump.lowest.has_value()) << "no value inside the physical range";
    EXPECT_EQ(jump.jumps, 1U);
    // Uses the wide request only for its parameter, case and base, which match. The outputs at
    // firstJump and the next double up have opposite signs and are more than 1e6 in size.
    const double before = ModelOutput(request, *jump.firstJump).value();
    const double after = ModelOutput(request, std::nextafter(*jump.firstJump, 1.0)).value();
    EXPECT_GT(std::max(before, after), 1e6);
    EXPECT_LT(std::min(before, after), -1e6);
}

TEST(Solve, FaultThroughoutIsSaid)
{
    const SolveRequest request = Request("LD", 0.1, 0.5, 90.0);
    const auto result = Solve(request);
    ASSERT_TRUE(std::holds_alternative<NoSolution>(result));
    EXPECT_FALSE(std::get<NoSolution>(result).lowest.has_value());
    // When every point faults, the message is a single clause; the bulk density 0.55 adds nothing
    // to it.
    EXPECT_EQ(NoSolutionMessage(request, std::get<NoSolution>(result), 0.55), "case 1 faults throughout LD from 0.1 to 0.5");
}

// The words for each thing the scan saw, one clause each, in one line.
TEST(Solve, NoSolutionMessageTellsEachThingSeen)
{
    const RangeViolation angle{RangeCondition::ConveyingAngle, ConveyingCase::FullFrictionWithPressureRise};
    const SolveRequest request = Request("fbc", 0.1, 1.0, 300.0);
    // A NoSolution built by hand so that every clause appears. Two jumps print as the first one
    // "and 1 more", and the outside condition is named at the first outside point.
    NoSolution seen;
    seen.points = 1000;
    seen.faultedPoints = 100;
    seen.outsidePoints = 50;
    seen.outsideCondition = angle;
    seen.lowest = 0.5;
    seen.highest = 99.5;
    seen.jumps = 2;
    seen.firstJump = 0.2234;
    seen.outsideSolutions = 1;
    seen.firstOutsideSolution = 0.2147;
    seen.firstOutsideSolutionCondition = angle;
    EXPECT_EQ(NoSolutionMessage(request, seen, std::nullopt),
              "case 1 does not reach 300 cm3/s inside the physical range with fbc from 0.1 to 1: inside the range "
              "its output ranges from 0.5 cm3/s to 99.5 cm3/s; of the 1000 values tried, 100 fault and 50 lie "
              "outside the physical range (at the first, 0 < phi_1 < 90 deg does not hold); its output jumps across "
              "300 cm3/s without reaching it at fbc = 0.2234 and 1 more (a singular point or a fault); it reaches "
              "300 cm3/s outside the physical range at fbc = 0.2147, where 0 < phi_1 < 90 deg does not hold");

    // With no point inside the range, lowest stays empty and the message says so in place of an
    // output range.
    NoSolution outsideOnly;
    outsideOnly.points = 10;
    outsideOnly.outsidePoints = 10;
    outsideOnly.outsideCondition = RangeViolation{RangeCondition::ScrewFriction};
    EXPECT_EQ(NoSolutionMessage(Request("fs", -1.0, -0.5, 90.0), outsideOnly, std::nullopt),
              "case 1 does not reach 90 cm3/s inside the physical range with fs from -1 to -0.5: no value of it lies "
              "inside the physical range; of the 10 values tried, 10 lie outside the physical range (at the first, "
              "f_s >= 0 does not hold)");

    // With outsideRange set, the message drops "inside the physical range". Equal lowest and
    // highest print as a single output.
    NoSolution single;
    single.points = 3;
    single.faultedPoints = 2;
    single.lowest = 7.0;
    single.highest = 7.0;
    EXPECT_EQ(NoSolutionMessage(OutsideRangeToo(Request("N", 1.0, 2.0, 90.0)), single, std::nullopt),
              "case 1 does not reach 90 cm3/s with N from 1 to 2: its output is 7 cm3/s; of the 3 values tried, 2 "
              "fault");
}

TEST(Solve, TextAndJson)
{
    const SolveRequest request = Request("N", 1.0, 500.0, 90.0);
    // Judging by the text, the fields are the value, Q, the iteration count, the scan point count
    // and the range violation.
    const Solution solution{41.5, 75.25, 4, 82, std::nullopt};
    EXPECT_EQ(FormatSolutionText(request, solution, std::nullopt),
              "N = 41.5\ncase 1 output: 75.25 cm3/s\niterations: 4 after a scan of 82 points\n");
    // Given a bulk density, the text adds the mass output in kg/h in parentheses.
    EXPECT_EQ(FormatSolutionText(request, solution, 1.0),
              "N = 41.5\ncase 1 output: 75.25 cm3/s (" + FormatCsvNumber(MassOutput(75.25, 1.0)) +
                  " kg/h)\niterations: 4 after a scan of 82 points\n");
    // The JSON names the case one-based and holds null for kg_per_h without a density and null for
    // validity without a violation; the scan point count is left out.
    const nlohmann::json expected = {{"param", "N"},          {"value", 41.5},   {"case", 1},
                                     {"Q_cm3_per_s", 75.25},  {"kg_per_h", nullptr}, {"iterations", 4},
                                     {"validity", nullptr}};
    EXPECT_EQ(nlohmann::json::parse(FormatSolutionJson(request, solution, std::nullopt)), expected);
    // A density of 1e308 would push the mass past the double range, and the JSON still gives null
    // rather than an infinite number.
    EXPECT_EQ(nlohmann::json::parse(FormatSolutionJson(request, solution, 1e308)), expected)
        << "a mass output beyond the double range";
    nlohmann::json withMass = expected;
    withMass["kg_per_h"] = MassOutput(75.25, 1.0);
    EXPECT_EQ(nlohmann::json::parse(FormatSolutionJson(request, solution, 1.0)), withMass);

    // caseIndex 2 is reported as case 3 in both the text and the JSON.
    const SolveRequest outside = OutsideRangeToo(Request("fs", -0.5, 0.0, 105.0, 2));
    const Solution broken{-0.4, 105.0, 6, 225, RangeViolation{RangeCondition::ScrewFriction}};
    EXPECT_EQ(FormatSolutionText(outside, broken, std::nullopt),
              "fs = -0.4\ncase 3 output: 105 cm3/s\niterations: 6 after a scan of 225 points\n"
              "outside the physical range: f_s >= 0 does not hold\n");
    const nlohmann::json json = nlohmann::json::parse(FormatSolutionJson(outside, broken, std::nullopt));
    EXPECT_EQ(json["case"], 3);
    // Validity holds the broken condition's words only, without "does not hold".
    EXPECT_EQ(json["validity"], "f_s >= 0");
}

} // namespace
} // namespace feedzone
