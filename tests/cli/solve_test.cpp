/*
 * Tests the one-parameter solver. Solve searches a parameter from FROM to TO for a value at which
 * one case's output Q meets a target. It returns either a Solution or a NoSolution that holds the
 * range of outputs the case reached. Each answer is checked against the model evaluated directly
 * through ModelOutput, so solver and model must agree bit for bit. The text, message and JSON
 * formatting of both outcomes are checked too.
 */
#include "analysis/solve.h"
#include "cli/output/solve_json.h"
#include "messages/solve_text.h"

#include "cli/output/csv.h"
#include "cli/program/parameter_options.h"
#include "cli/output/result_columns.h"
#include "run/evaluation.h"
#include "tests/cli/cli_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <string_view>
#include <variant>

namespace feedzone::cli {
namespace {

// Builds a request on the default parameters for case caseIndex + 1. The name must be one
// FindParameter finds, since its result is taken with value().
SolveRequest Request(std::string_view parameter, double from, double to, double target, std::size_t caseIndex = 0)
{
    return {FindParameter(parameter).value(), from, to, caseIndex, target, test::DefaultParameters()};
}

// The case's output straight from the model, apart from the solver.
std::optional<double> ModelOutput(const SolveRequest& request, double value)
{
    // Copies the base parameters and sets the one named by the request through its pointer to
    // member. Only that parameter differs from the request.
    OperatingParameters params = request.base;
    params.*kParameters[request.parameter].field = value;
    // Evaluates the whole parameter set and keeps the requested case. A faulting case gives no
    // output, so callers see std::nullopt rather than a number.
    const CaseOutcome outcome = EvaluateParameterSet(params).cases[request.caseIndex];
    return outcome.fault ? std::nullopt : std::optional<double>(outcome.result.Q);
}

// One row of the table below: a request and the open interval its solution must fall in.
struct Reached {
    const char* name;
    SolveRequest request;
    double low;  // the solution lies between low and high
    double high;
};

// Each target is reached to full precision where the model itself gives it,
// across a fault range at the start (L/D, f_bc), past the singular point of f_bc
// near 0.225, at the crossing nearest FROM of the pitch's maximum, and from
// either end.
TEST(Solve, ReachesTheTargetNearestFrom)
{
    // The first target turns 150 kg/h into cm3/s by dividing by the mass output of 1 cm3/s at bulk
    // density 0.55. The two pitch rows share a target yet expect different answers, 12 to 13
    // rising from 1 and 19 to 21 falling from 30. This is because the crossing nearest FROM is the
    // one returned.
    const Reached cases[] = {
        {"screw speed for 150 kg/h at 0.55", Request("N", 1.0, 500.0, 150.0 / MassOutput(1.0, 0.55)), 41.0, 41.5},
        {"L/D for 90 cm3/s from the fault range", Request("LD", 0.7, 20.0, 90.0), 2.5, 2.7},
        {"L/D for 90 cm3/s downwards", Request("LD", 20.0, 0.7, 90.0), 2.5, 2.7},
        {"f_bc for 80 cm3/s past the singular point", Request("fbc", 0.1, 1.0, 80.0), 0.43, 0.44},
        {"pitch rising to its maximum", Request("S", 1.0, 30.0, 150.0), 12.0, 13.0},
        {"pitch falling from 30", Request("S", 30.0, 1.0, 150.0), 19.0, 21.0},
        {"Case 2 by channel height", Request("H", 0.2, 3.0, 100.0, 1), 1.3, 1.4},
    };
    for (const Reached& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Solve(c.request);
        ASSERT_TRUE(std::holds_alternative<Solution>(result));
        const Solution& solution = std::get<Solution>(result);
        EXPECT_GT(solution.value, c.low);
        EXPECT_LT(solution.value, c.high);
        const std::optional<double> Q = ModelOutput(c.request, solution.value);
        ASSERT_TRUE(Q.has_value());
        // Exact equality: the Q the solver reports must be the model's own value at the returned
        // parameter, not an interpolation.
        EXPECT_EQ(solution.Q, *Q);
        EXPECT_NEAR(*Q, c.request.target, 1e-12 * c.request.target) << "full double precision";
        EXPECT_GT(solution.iterations, 0U);
        EXPECT_LT(solution.iterations, kSolveMaxIterations);
        // A scan over kSolveScanIntervals intervals evaluates at most one point more than it has
        // intervals, and at least the two ends.
        EXPECT_GE(solution.scanEvaluations, 2U);
        EXPECT_LE(solution.scanEvaluations, kSolveScanIntervals + 1);
    }
}

// A target met exactly at FROM is the solution there.
TEST(Solve, TargetAtFromIsFrom)
{
    // The probe's target of 0.0 is never solved for. It only serves ModelOutput to get the output
    // at N = 52, which becomes the real target. The range runs downwards from 52.
    const SolveRequest probe = Request("N", 52.0, 10.0, 0.0);
    const SolveRequest request = Request("N", 52.0, 10.0, ModelOutput(probe, 52.0).value());
    const auto result = Solve(request);
    ASSERT_TRUE(std::holds_alternative<Solution>(result));
    EXPECT_EQ(std::get<Solution>(result).value, 52.0);
}

// Beyond the outputs the case reaches, the answer is their range, taken where
// the case computes.
TEST(Solve, TargetBeyondReachGivesTheReachedRange)
{
    // A target of 1e6 cm3/s is out of reach. Here the lowest output is the one at N = 1 and the
    // highest the one at N = 500, both compared exactly.
    const SolveRequest request = Request("N", 1.0, 500.0, 1e6);
    const auto result = Solve(request);
    ASSERT_TRUE(std::holds_alternative<NoSolution>(result));
    const NoSolution& reached = std::get<NoSolution>(result);
    EXPECT_EQ(reached.lowest, ModelOutput(request, 1.0));
    EXPECT_EQ(reached.highest, ModelOutput(request, 500.0));
    EXPECT_EQ(NoSolutionMessage(request, reached, std::nullopt),
              "case 1 does not reach 1e+06 cm3/s with N from 1 to 500: its output there ranges from " +
                  FormatCsvNumber(*reached.lowest) + " cm3/s to " + FormatCsvNumber(*reached.highest) + " cm3/s");

    // The range starts inside the L/D fault range. The rejected stretch still contributes its
    // negative outputs to the lowest value, while the highest is the output at 1.0.
    const SolveRequest fromFault = Request("LD", 0.5, 1.0, 1000.0);
    const auto partly = Solve(fromFault);
    ASSERT_TRUE(std::holds_alternative<NoSolution>(partly));
    EXPECT_LT(std::get<NoSolution>(partly).lowest.value(), 0.0) << "the rejected range's outputs count";
    EXPECT_EQ(std::get<NoSolution>(partly).highest, ModelOutput(fromFault, 1.0));
}

// The output jumps from +730 to -301 cm3/s across the singular point: a change
// of sign that is no solution.
TEST(Solve, SingularPointIsNoSolution)
{
    // The target 80 lies between the outputs on either side of the pole at about 0.225, yet the
    // solver must not report the jump as a crossing.
    const SolveRequest request = Request("fbc", 0.22, 0.23, 80.0);
    const auto result = Solve(request);
    ASSERT_TRUE(std::holds_alternative<NoSolution>(result));
    EXPECT_LT(std::get<NoSolution>(result).lowest.value(), -300.0);
    EXPECT_GT(std::get<NoSolution>(result).highest.value(), 730.0);
}

TEST(Solve, FaultThroughoutIsSaid)
{
    // Every point from 0.1 to 0.5 faults, so no lowest output exists. The message ignores the bulk
    // density given.
    const SolveRequest request = Request("LD", 0.1, 0.5, 90.0);
    const auto result = Solve(request);
    ASSERT_TRUE(std::holds_alternative<NoSolution>(result));
    EXPECT_FALSE(std::get<NoSolution>(result).lowest.has_value());
    EXPECT_EQ(NoSolutionMessage(request, std::get<NoSolution>(result), 0.55), "case 1 faults throughout LD from 0.1 to 0.5");
}

TEST(Solve, TextAndJson)
{
    const SolveRequest request = Request("N", 1.0, 500.0, 90.0);
    // Fields in order: value 41.5, Q 75.25, 4 iterations and 82 scan evaluations.
    const Solution solution{41.5, 75.25, 4, 82};
    EXPECT_EQ(FormatSolutionText(request, solution, std::nullopt),
              "N = 41.5\ncase 1 output: 75.25 cm3/s\niterations: 4 after a scan of 82 points\n");
    EXPECT_EQ(FormatSolutionText(request, solution, 1.0),
              "N = 41.5\ncase 1 output: 75.25 cm3/s (" + FormatCsvNumber(MassOutput(75.25, 1.0)) +
                  " kg/h)\niterations: 4 after a scan of 82 points\n");
    // The JSON carries no scan count, and kg_per_h is null when no bulk density is given.
    const nlohmann::json expected = {
        {"param", "N"}, {"value", 41.5}, {"Q_cm3_per_s", 75.25}, {"kg_per_h", nullptr}, {"iterations", 4}};
    EXPECT_EQ(nlohmann::json::parse(FormatSolutionJson(request, solution, std::nullopt)), expected);
    // A bulk density of 1e308 makes the mass output overflow, which must also come out as null
    // rather than an unparsable number.
    EXPECT_EQ(nlohmann::json::parse(FormatSolutionJson(request, solution, 1e308)), expected)
        << "a mass output beyond the double range";
    nlohmann::json withMass = expected;
    withMass["kg_per_h"] = MassOutput(75.25, 1.0);
    EXPECT_EQ(nlohmann::json::parse(FormatSolutionJson(request, solution, 1.0)), withMass);
}

} // namespace
} // namespace feedzone::cli
