// What makes a sweep or a solve request one the analysis cannot take, checked
// before anything is evaluated, the first fault that applies.
#include "analysis/solve.h"
#include "analysis/sweep.h"
#include "model/parameter_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace feedzone {
namespace {

// An infinite target in the fault cases shows which faults are reported before the target's own:
// equal ends and a non-positive logarithmic end win over it.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The smallest positive normal double: a target of this size, of either sign, passes, while half
// of it or the negative smallest subnormal is TargetBelowResolution; a target of exactly 0 passes.
constexpr double kSmallestNormal = std::numeric_limits<double>::min();

// The braces follow SolveRequest's member order, so only the two ends, the target and the
// logarithmic flag vary between cases; the other members keep these values.
SolveRequest Solving(double from, double to, double target, bool logarithmic = false)
{
    return {5, from, to, 0, target, kDefaultParameters, logarithmic, false};
}

// Reversed ends and a 0 target are accepted; the target is judged only once the ends pass, and a
// negative end is a fault only on a logarithmic scale, as -1 to 500 with a linear scale reaches
// TargetNotFinite.
TEST(CheckSolveRequest, FindsTheFirstFault)
{
    struct Case {
        SolveRequest request;
        std::optional<SolveRequestFault> fault;
    };
    for (const Case& c : {
             Case{Solving(1.0, 500.0, 90.0), std::nullopt},
             Case{Solving(500.0, 1.0, 0.0), std::nullopt},
             Case{Solving(1.0, 500.0, kSmallestNormal), std::nullopt},
             Case{Solving(1.0, 500.0, -kSmallestNormal), std::nullopt},
             Case{Solving(1.0, 500.0, 90.0, true), std::nullopt},
             Case{Solving(2.0, 2.0, kInfinity, true), SolveRequestFault::EqualEnds},
             Case{Solving(0.0, 500.0, kInfinity, true), SolveRequestFault::LogarithmicEndNotPositive},
             Case{Solving(1.0, -1.0, 90.0, true), SolveRequestFault::LogarithmicEndNotPositive},
             Case{Solving(-1.0, 500.0, kInfinity), SolveRequestFault::TargetNotFinite},
             Case{Solving(1.0, 500.0, std::numeric_limits<double>::quiet_NaN()), SolveRequestFault::TargetNotFinite},
             Case{Solving(1.0, 500.0, kSmallestNormal / 2.0), SolveRequestFault::TargetBelowResolution},
             Case{Solving(1.0, 500.0, -std::numeric_limits<double>::denorm_min()),
                  SolveRequestFault::TargetBelowResolution},
         }) {
        // There is no SCOPED_TRACE here, so the streamed ends and target name the failing case.
        EXPECT_EQ(CheckSolveRequest(c.request), c.fault)
            << c.request.from << " to " << c.request.to << ", target " << c.request.target;
    }
}

// Builds the request in SweepRequest's member order; spacing defaults to even.
SweepRequest Sweeping(double from, double to, std::size_t steps, SweepSpacing spacing = SweepSpacing::Even)
{
    return {2, from, to, steps, kDefaultParameters, spacing};
}

// Both step limits themselves are accepted and one past the maximum is not; a single step is
// StepsOutOfRange whatever the ends, and a logarithmic sweep rejects equal ends or an end at or
// below 0 on either side.
TEST(CheckSweepRequest, FindsTheFirstFault)
{
    struct Case {
        SweepRequest request;
        std::optional<SweepRequestFault> fault;
    };
    for (const Case& c : {
             Case{Sweeping(0.6, 2.0, kMinSweepSteps), std::nullopt},
             Case{Sweeping(2.0, -2.0, kMaxSweepSteps), std::nullopt},
             Case{Sweeping(1.0, 1e32, 301, SweepSpacing::Logarithmic), std::nullopt},
             Case{Sweeping(1.0, 1.0, 1), SweepRequestFault::StepsOutOfRange},
             Case{Sweeping(0.6, 2.0, kMaxSweepSteps + 1), SweepRequestFault::StepsOutOfRange},
             Case{Sweeping(1.0, 1.0, 11, SweepSpacing::Logarithmic), SweepRequestFault::EqualEnds},
             Case{Sweeping(0.0, 1.0, 11, SweepSpacing::Logarithmic), SweepRequestFault::LogarithmicEndNotPositive},
             Case{Sweeping(1.0, -1.0, 11, SweepSpacing::Logarithmic), SweepRequestFault::LogarithmicEndNotPositive},
         }) {
        // The streamed ends and step count name the failing case.
        EXPECT_EQ(CheckSweepRequest(c.request), c.fault)
            << c.request.from << " to " << c.request.to << " in " << c.request.steps << " steps";
    }
}

} // namespace
} // namespace feedzone
