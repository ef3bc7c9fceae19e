// Solving for one parameter: the value in an interval at which one case's output
// reaches a target, found by a scan for the first bracket nearest the start of
// the interval and refined there by a bracketing root finder.
#pragma once

#include "model/operating_parameters.h"

#include <cstddef>
#include <optional>
#include <variant>

namespace feedzone {

// The scan steps through this many even intervals of [from, to] until it finds
// the first one that brackets the target.
inline constexpr std::size_t kSolveScanIntervals = 1000;

// The refinement's evaluations at most; it needs far fewer to reach adjacent doubles.
inline constexpr unsigned kSolveMaxIterations = 200;

struct SolveRequest {
    std::size_t parameter = 0; // index into kParameters
    double from = 0.0;         // the end the solution is sought nearest; may be above to
    double to = 0.0;
    std::size_t caseIndex = 0; // 0 for Case 1
    double target = 0.0;       // cm3/s
    OperatingParameters base;  // the values of the parameters not solved for
};

struct Solution {
    double value = 0.0;
    double Q = 0.0;               // the case's output at value, cm3/s
    std::size_t iterations = 0;   // evaluations of the refinement, after those of the scan
    std::size_t scanEvaluations = 0;
};

// The outputs the case reaches at the scanned points where it computes; both
// empty when it faults at every one of them.
struct NoSolution {
    std::optional<double> lowest;
    std::optional<double> highest;
};

// The solution nearest from: the case computes at both ends of a scan interval,
// its output minus the target changes sign there (or is zero), and the refined
// value's output lies within a millionth of the target's scale of it; an
// interval across a singular point or a fault fails that and the scan goes on.
std::variant<Solution, NoSolution> Solve(const SolveRequest& request);

} // namespace feedzone
