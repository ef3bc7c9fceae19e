#include "analysis/solve.h"

#include "analysis/sweep.h"
#include "model/parameter_table.h"
#include "run/evaluation.h"

#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace feedzone {

namespace {

// A refined output counts as the target's when it lies this close to it,
// relative to the larger of the target and the outputs at the bracket's ends.
constexpr double kRefinedCloseness = 1e-6;

struct ScanPoint {
    double value = 0.0;
    std::optional<double> Q; // empty where the case faults
};

// Raised by the refinement's function where the case faults inside a bracket.
struct FaultInsideBracket {};

std::optional<double> CaseOutput(const SolveRequest& request, double value)
{
    OperatingParameters params = request.base;
    params.*kParameters[request.parameter].field = value;
    const CaseOutcome outcome = EvaluateParameterSet(params).cases[request.caseIndex];
    if (outcome.fault) {
        return std::nullopt;
    }
    return outcome.result.Q;
}

bool Brackets(double a, double b, double target)
{
    return (a <= target && target <= b) || (b <= target && target <= a);
}

// Full double precision: the bracket's ends are neighbouring doubles.
bool AdjacentDoubles(double a, double b)
{
    return std::nextafter(a, b) == b;
}

// The end of a refined bracket whose output lies nearer the target; the one
// nearer from on a tie.
ScanPoint BetterEnd(const SolveRequest& request, std::pair<double, double> ends)
{
    const bool ascending = request.from < request.to;
    const double nearEnd = ascending ? ends.first : ends.second;
    const double farEnd = ascending ? ends.second : ends.first;
    const ScanPoint nearPoint{nearEnd, CaseOutput(request, nearEnd)};
    if (nearEnd == farEnd) {
        return nearPoint;
    }
    const ScanPoint farPoint{farEnd, CaseOutput(request, farEnd)};
    if (!nearPoint.Q || !farPoint.Q) {
        throw FaultInsideBracket{};
    }
    return std::abs(*farPoint.Q - request.target) < std::abs(*nearPoint.Q - request.target) ? farPoint : nearPoint;
}

// Refines one bracket of the scan with TOMS 748; nothing when the case faults
// inside it or the output jumps across the target instead of reaching it.
std::optional<Solution> Refine(const SolveRequest& request, const ScanPoint& first, const ScanPoint& second)
{
    const auto residual = [&request](double value) {
        const std::optional<double> Q = CaseOutput(request, value);
        if (!Q) {
            throw FaultInsideBracket{};
        }
        return *Q - request.target;
    };
    const ScanPoint& low = first.value < second.value ? first : second;
    const ScanPoint& high = first.value < second.value ? second : first;
    std::uintmax_t iterations = kSolveMaxIterations;
    ScanPoint root;
    try {
        const auto ends = boost::math::tools::toms748_solve(residual, low.value, high.value, *low.Q - request.target,
                                                            *high.Q - request.target, AdjacentDoubles, iterations);
        root = BetterEnd(request, ends);
    } catch (const FaultInsideBracket&) {
        return std::nullopt;
    }
    const double scale = std::max({std::abs(request.target), std::abs(*low.Q), std::abs(*high.Q)});
    if (!(std::abs(*root.Q - request.target) <= kRefinedCloseness * scale)) {
        return std::nullopt;
    }
    return Solution{root.value, *root.Q, static_cast<std::size_t>(iterations), 0};
}

void Widen(NoSolution& reached, double Q)
{
    reached.lowest = std::min(reached.lowest.value_or(Q), Q);
    reached.highest = std::max(reached.highest.value_or(Q), Q);
}

} // namespace

std::variant<Solution, NoSolution> Solve(const SolveRequest& request)
{
    const SweepRequest scan{request.parameter, request.from, request.to, kSolveScanIntervals + 1, request.base,
                            SweepSpacing::Even};
    NoSolution reached;
    std::optional<ScanPoint> previous;
    std::size_t evaluations = 0;
    for (std::size_t i = 0; i < scan.steps; ++i) {
        const double value = SweepValue(scan, i);
        if (previous && value == previous->value) {
            continue;
        }
        const ScanPoint point{value, CaseOutput(request, value)};
        ++evaluations;
        if (!point.Q) {
            previous = point;
            continue;
        }
        Widen(reached, *point.Q);
        if (previous && previous->Q && Brackets(*previous->Q, *point.Q, request.target)) {
            if (std::optional<Solution> solution = Refine(request, *previous, point)) {
                solution->scanEvaluations = evaluations;
                return *solution;
            }
        }
        previous = point;
    }
    return reached;
}

} // namespace feedzone
