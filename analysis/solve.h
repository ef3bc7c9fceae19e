// Solving for one parameter: the value in an interval at which one case's output
// reaches a target inside the model's physical range, found by a scan for the
// first bracket nearest the start of the interval and refined there by a
// bracketing root finder.
#pragma once

#include "analysis/physical_range.h"
#include "model/operating_parameters.h"

#include <cstddef>
#include <optional>
#include <variant>

namespace feedzone {

// The scan steps through this many intervals of [from, to], and as many again
// in each stretch it looks at closer, until it finds one that brackets the target.
inline constexpr std::size_t kSolveScanIntervals = 1000;

// Ends of one sign whose magnitudes differ by this factor or more are scanned
// evenly in the logarithm without being asked to.
inline constexpr double kSolveLogarithmicRatio = 1000.0;

// The refinement's evaluations at most; it needs far fewer to reach adjacent doubles.
inline constexpr unsigned kSolveMaxIterations = 200;

struct SolveRequest {
    std::size_t parameter = 0; // index into kParameters
    double from = 0.0;         // the end the solution is sought nearest; may be above to
    double to = 0.0;
    std::size_t caseIndex = 0; // 0 for Case 1
    double target = 0.0;       // cm3/s
    OperatingParameters base;  // the values of the parameters not solved for
    bool logarithmic = false;  // scan evenly in the logarithm; both ends above 0
    bool outsideRange = false; // accept parameter sets outside the physical range too
};

struct Solution {
    double value = 0.0;
    double Q = 0.0;               // the case's output at value, cm3/s
    std::size_t iterations = 0;   // evaluations of the refinement, after those of the scan
    std::size_t scanEvaluations = 0;
    // The condition the solution's parameter set breaks; only with outsideRange.
    std::optional<RangeViolation> rangeViolation;
};

// What the scan saw where no value reaches the target. A point is accepted when
// the case computes there and its parameter set lies in the physical range (or
// anywhere, with outsideRange).
struct NoSolution {
    std::size_t points = 0;        // the values looked at: the scan's, the boundaries' and the stretches'
    std::size_t faultedPoints = 0; // where the case faults
    std::size_t outsidePoints = 0; // where it computes outside the physical range
    std::optional<RangeViolation> outsideCondition; // the condition broken at the first of them
    // The outputs at the accepted points; empty when there is none.
    std::optional<double> lowest;
    std::optional<double> highest;
    // Brackets whose output changes sign across the target but jumps there, at a
    // singular point or across a fault, instead of reaching it.
    std::size_t jumps = 0;
    std::optional<double> firstJump; // where the refinement of the first one ended
    // Values that reach the target outside the physical range, refused without outsideRange.
    std::size_t outsideSolutions = 0;
    std::optional<double> firstOutsideSolution;
    std::optional<RangeViolation> firstOutsideSolutionCondition;
};

// Why Solve cannot take a request, found before anything is evaluated: equal
// ends, a logarithmic scan with an end at or below 0, a target beyond the range
// of doubles, or one nonzero and closer to 0 than the smallest normal double,
// where the model's outputs lose their digits. The first that applies.
enum class SolveRequestFault { EqualEnds, LogarithmicEndNotPositive, TargetNotFinite, TargetBelowResolution };

std::optional<SolveRequestFault> CheckSolveRequest(const SolveRequest& request);

// The solution nearest from: the case computes at both ends of a scan interval,
// its output minus the target changes sign there (or is zero), the refined
// value's output lies within a millionth of the target's scale of it, and its
// parameter set is accepted. An interval across a singular point or a fault
// fails that and the scan goes on; so does one whose crossing lies outside the
// physical range. Where the accepted values end inside an interval, the scan
// looks again at the stretch between that interval's accepted end and the
// boundary, which the coarse steps pass over.
std::variant<Solution, NoSolution> Solve(const SolveRequest& request);

} // namespace feedzone
