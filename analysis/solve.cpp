#include "analysis/solve.h"

#include "analysis/sweep.h"
#include "model/parameter_table.h"
#include "run/evaluation.h"

#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <utility>

namespace feedzone {

namespace {

// A refined output counts as the target's when it lies this close to it,
// relative to the larger of the target and the outputs at the bracket's ends.
constexpr double kRefinedCloseness = 1e-6;

struct ScanPoint {
    double value = 0.0;
    std::optional<double> Q;                      // empty where the case faults
    std::optional<RangeViolation> rangeViolation; // where it computes outside the physical range
};

// Raised by the refinement's function where the case faults inside a bracket.
struct FaultInsideBracket {
    double value = 0.0;
};

bool Brackets(double a, double b, double target)
{
    return (a <= target && target <= b) || (b <= target && target <= a);
}

// Full double precision: the bracket's ends are neighbouring doubles.
bool AdjacentDoubles(double a, double b)
{
    return std::nextafter(a, b) == b;
}

// The bits of a double as an integer and back, as std::bit_cast gives them;
// the standard library WebAssembly is built with has no std::bit_cast yet.
std::int64_t BitsOf(double value)
{
    std::int64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double DoubleOfBits(std::int64_t bits)
{
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The doubles in their order as integers: neighbouring doubles differ by one,
// and -0 and +0 are both 0.
std::int64_t OrderKey(double value)
{
    const std::int64_t bits = BitsOf(value);
    return bits < 0 ? -(bits & std::numeric_limits<std::int64_t>::max()) : bits;
}

double FromOrderKey(std::int64_t key)
{
    return key < 0 ? -DoubleOfBits(-key) : DoubleOfBits(key);
}

// Why the scan is spaced as it is. An even scan of kSolveScanIntervals
// intervals steps by a thousandth of the range: over ends of one sign that
// differ by a factor of a thousand or more, its first step is as large as the
// smaller end or larger, so everything in the decades near that end falls into
// one interval (1 to 1e40 steps by 1e37, past every pressure ratio a zone
// builds). Stepping by one factor instead keeps every value's neighbours within
// the same fraction of it, a relative resolution of 0.7 % over three decades
// and of 10 % over forty, wherever the range lies. Ends of both signs or at
// zero keep the even scan; where the values that count begin inside one of its
// intervals, the closer look of Examine scans that stretch again.
bool ScansLogarithmically(const SolveRequest& request, double from, double to)
{
    if (request.logarithmic) {
        return true;
    }
    if (from == 0.0 || to == 0.0 || (from < 0.0) != (to < 0.0)) {
        return false;
    }
    const double low = std::min(std::abs(from), std::abs(to));
    const double high = std::max(std::abs(from), std::abs(to));
    return high / low >= kSolveLogarithmicRatio;
}

// The i-th of the scan's values from from to to: evenly spaced, or evenly in
// the logarithm of the magnitudes of ends of one sign.
double ScanValue(double from, double to, std::size_t i, bool logarithmic)
{
    SweepRequest spaced;
    spaced.steps = kSolveScanIntervals + 1;
    const double sign = logarithmic && from < 0.0 ? -1.0 : 1.0;
    spaced.from = sign * from;
    spaced.to = sign * to;
    spaced.spacing = logarithmic ? SweepSpacing::Logarithmic : SweepSpacing::Even;
    return sign * SweepValue(spaced, i);
}

// Narrows [low, high], across which residual changes sign, until its ends are
// neighbouring doubles or kSolveMaxIterations evaluations are spent. Boost's
// TOMS 748 keeps a bracket below zero some units in the last place wide (its
// guard against steps too close to an end assumes ends above zero), so a
// bracket that lies, or comes to lie, at or below zero is narrowed as its
// mirror image, the bracket of -value.
template <typename Residual>
std::pair<double, double> Narrow(const Residual& residual, double low, double high, double fLow, double fHigh,
                                 std::uintmax_t& iterations)
{
    using boost::math::tools::toms748_solve;
    iterations = 0;
    if (high > 0.0) {
        std::uintmax_t count = kSolveMaxIterations;
        const auto ends = toms748_solve(
            residual, low, high, fLow, fHigh, [](double a, double b) { return AdjacentDoubles(a, b) || b <= 0.0; },
            count);
        iterations = count;
        if (ends.second > 0.0 || AdjacentDoubles(ends.first, ends.second) || iterations >= kSolveMaxIterations) {
            return ends;
        }
        low = ends.first;
        high = ends.second;
        fLow = residual(low);
        fHigh = residual(high);
        iterations += 2;
    }
    std::uintmax_t count = kSolveMaxIterations - std::min<std::uintmax_t>(iterations, kSolveMaxIterations);
    const auto mirrored = [&residual](double value) { return residual(-value); };
    const auto ends = toms748_solve(mirrored, -high, -low, fHigh, fLow, AdjacentDoubles, count);
    iterations += count;
    return {-ends.second, -ends.first};
}

// One solve: the points it looks at, in order from the request's from, and what it saw.
class Scanner {
public:
    explicit Scanner(const SolveRequest& request) : m_request(request) {}

    std::optional<Solution> Run()
    {
        return Scan(Visit(m_request.from), m_request.to, std::nullopt, false);
    }

    const NoSolution& Seen() const { return m_seen; }

private:
    OperatingParameters ParametersAt(double value) const
    {
        OperatingParameters params = m_request.base;
        params.*kParameters[m_request.parameter].field = value;
        return params;
    }

    // The case's output, or nothing where it faults.
    std::optional<double> Output(double value) const
    {
        const CaseOutcome outcome = EvaluateParameterSet(ParametersAt(value)).cases[m_request.caseIndex];
        return outcome.fault ? std::nullopt : std::optional<double>(outcome.result.Q);
    }

    // The output and where the parameter set lies.
    ScanPoint Look(double value) const
    {
        const OperatingParameters params = ParametersAt(value);
        const Evaluation evaluation = EvaluateParameterSet(params);
        const CaseOutcome& outcome = evaluation.cases[m_request.caseIndex];
        if (outcome.fault) {
            return {value, std::nullopt, std::nullopt};
        }
        return {value, outcome.result.Q, FirstRangeViolation(params, evaluation)};
    }

    bool Accepted(const ScanPoint& point) const
    {
        return point.Q && (m_request.outsideRange || !point.rangeViolation);
    }

    // Looks at a point of the scan and counts what it sees there.
    ScanPoint Visit(double value)
    {
        const ScanPoint point = Look(value);
        ++m_seen.points;
        if (!point.Q) {
            ++m_seen.faultedPoints;
        } else if (point.rangeViolation && ++m_seen.outsidePoints == 1) {
            m_seen.outsideCondition = point.rangeViolation;
        }
        if (Accepted(point)) {
            m_seen.lowest = std::min(m_seen.lowest.value_or(*point.Q), *point.Q);
            m_seen.highest = std::max(m_seen.highest.value_or(*point.Q), *point.Q);
        }
        return point;
    }

    // Steps from first to to, whose point last is when it is already known;
    // closer scans are those of a stretch next to where the accepted values end.
    std::optional<Solution> Scan(const ScanPoint& first, double to, const std::optional<ScanPoint>& last, bool closer)
    {
        const bool logarithmic = ScansLogarithmically(m_request, first.value, to);
        ScanPoint previous = first;
        for (std::size_t i = 1; i <= kSolveScanIntervals; ++i) {
            const bool atEnd = i == kSolveScanIntervals;
            const double value = atEnd ? to : ScanValue(first.value, to, i, logarithmic);
            if (value == previous.value) {
                continue;
            }
            const ScanPoint point = atEnd && last ? *last : Visit(value);
            if (std::optional<Solution> solution = Examine(previous, point, closer)) {
                return solution;
            }
            previous = point;
        }
        return std::nullopt;
    }

    // One interval of a scan, first nearer from.
    std::optional<Solution> Examine(const ScanPoint& first, const ScanPoint& second, bool closer)
    {
        if (first.Q && second.Q && Brackets(*first.Q, *second.Q, m_request.target)) {
            if (std::optional<Solution> solution = Refine(first, second)) {
                return solution;
            }
        }
        // The accepted values end inside the interval. Their output may reach
        // the target between the accepted end and that boundary and turn back
        // beyond it, unseen by the interval's ends: the stretch up to the
        // boundary gets a scan of its own, once.
        if (closer || Accepted(first) == Accepted(second)) {
            return std::nullopt;
        }
        if (Accepted(first)) {
            const ScanPoint edge = LastAccepted(first, second);
            return Scan(first, edge.value, edge, true);
        }
        return Scan(LastAccepted(second, first), second.value, second, true);
    }

    // The accepted point next to the boundary between accepted and other,
    // found by halving the doubles between them: 64 looks at most.
    ScanPoint LastAccepted(ScanPoint accepted, ScanPoint other)
    {
        for (;;) {
            const std::int64_t inside = OrderKey(accepted.value);
            const std::int64_t middle = std::midpoint(inside, OrderKey(other.value));
            if (middle == inside) {
                return accepted;
            }
            const ScanPoint point = Visit(FromOrderKey(middle));
            (Accepted(point) ? accepted : other) = point;
        }
    }

    // Refines one bracket of the scan with TOMS 748. A jump across the target
    // (a singular point or a fault inside) and a value reached outside the
    // physical range are counted, and the scan goes on.
    std::optional<Solution> Refine(const ScanPoint& first, const ScanPoint& second)
    {
        const double target = m_request.target;
        const auto residual = [this, target](double value) {
            const std::optional<double> Q = Output(value);
            if (!Q) {
                throw FaultInsideBracket{value};
            }
            return *Q - target;
        };
        const ScanPoint& low = first.value < second.value ? first : second;
        const ScanPoint& high = first.value < second.value ? second : first;
        std::uintmax_t iterations = 0;
        std::pair<double, double> ends;
        try {
            ends = Narrow(residual, low.value, high.value, *low.Q - target, *high.Q - target, iterations);
        } catch (const FaultInsideBracket& fault) {
            CountJump(fault.value);
            return std::nullopt;
        }
        const bool ascending = m_request.from < m_request.to;
        const ScanPoint nearEnd = Look(ascending ? ends.first : ends.second);
        const ScanPoint farEnd = ends.first == ends.second ? nearEnd : Look(ascending ? ends.second : ends.first);
        const double scale = std::max({std::abs(target), std::abs(*low.Q), std::abs(*high.Q)});
        const auto reaches = [&](const ScanPoint& end) {
            return end.Q && std::abs(*end.Q - target) <= kRefinedCloseness * scale;
        };
        // An accepted end before one that is not; of two alike, the nearer the target; the nearer from on a tie.
        const auto better = [&](const ScanPoint& a, const ScanPoint& b) {
            if (Accepted(a) != Accepted(b)) {
                return Accepted(a);
            }
            return std::abs(*a.Q - target) < std::abs(*b.Q - target);
        };
        const ScanPoint* root = reaches(nearEnd) ? &nearEnd : nullptr;
        if (reaches(farEnd) && (!root || better(farEnd, *root))) {
            root = &farEnd;
        }
        if (!root) {
            CountJump(nearEnd.value);
            return std::nullopt;
        }
        if (!Accepted(*root)) {
            if (++m_seen.outsideSolutions == 1) {
                m_seen.firstOutsideSolution = root->value;
                m_seen.firstOutsideSolutionCondition = root->rangeViolation;
            }
            return std::nullopt;
        }
        return Solution{root->value, *root->Q, static_cast<std::size_t>(iterations), m_seen.points,
                        root->rangeViolation};
    }

    void CountJump(double value)
    {
        if (++m_seen.jumps == 1) {
            m_seen.firstJump = value;
        }
    }

    const SolveRequest& m_request;
    NoSolution m_seen;
};

} // namespace

std::optional<SolveRequestFault> CheckSolveRequest(const SolveRequest& request)
{
    if (request.from == request.to) {
        return SolveRequestFault::EqualEnds;
    }
    if (request.logarithmic && !(request.from > 0.0 && request.to > 0.0)) {
        return SolveRequestFault::LogarithmicEndNotPositive;
    }
    if (!std::isfinite(request.target)) {
        return SolveRequestFault::TargetNotFinite;
    }
    if (request.target != 0.0 && std::abs(request.target) < std::numeric_limits<double>::min()) {
        return SolveRequestFault::TargetBelowResolution;
    }
    return std::nullopt;
}

std::variant<Solution, NoSolution> Solve(const SolveRequest& request)
{
    Scanner scanner(request);
    if (std::optional<Solution> solution = scanner.Run()) {
        return *solution;
    }
    return scanner.Seen();
}

} // namespace feedzone
