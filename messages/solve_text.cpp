/*
 * Builds the text of a solve's results: the solution lines, the refusal of an unreachable target,
 * and the one-line account of a failed search. Every number goes through ShortestNumberText.
 * OutputText adds the kg/h form to each output shown whenever a bulk density is given, so the
 * cm3/s and mass forms stay side by side.
 */
#include "messages/solve_text.h"

#include "analysis/derived_quantities.h"
#include "model/number_text.h"
#include "model/parameter_table.h"

#include <cmath>
#include <limits>

namespace feedzone {

namespace {

std::string CaseName(const SolveRequest& request)
{
    // caseIndex counts from 0, so caseIndex 0 reads "case 1".
    return "case " + CountText(request.caseIndex + 1);
}

// "fbc = 0.25"
std::string ValueText(const SolveRequest& request, double value)
{
    return std::string(kParameters[request.parameter].optionName) + " = " + ShortestNumberText(value);
}

std::string NotHolding(const RangeViolation& violation)
{
    return std::string(RangeConditionText(violation)) + " does not hold";
}

// The mass output in kg/h, or nothing beyond the double range.
std::optional<std::string> MassText(double Q, double bulkDensity)
{
    const double mass = MassOutput(Q, bulkDensity);
    // A non-finite mass yields nothing, so the caller prints words instead of a number.
    return std::isfinite(mass) ? std::optional<std::string>(ShortestNumberText(mass)) : std::nullopt;
}

// " and 2 more" after the first of several.
std::string MoreText(std::size_t count)
{
    // A count of 3 gives " and 2 more"; a count of 1 or 0 gives nothing.
    return count > 1 ? " and " + CountText(count - 1) + " more" : "";
}

} // namespace

std::string TargetOutOfReach(SolveRequestFault fault, std::string_view given, std::optional<double> converted)
{
    std::string text(given);
    if (fault == SolveRequestFault::TargetNotFinite) {
        return text + " is more than the largest output solve can seek, " +
               ShortestNumberText(std::numeric_limits<double>::max()) + " cm3/s in size";
    }
    // With a converted value, the cm3/s figure sits between "is" and "closer"; without one, the
    // given target stands alone before "is closer".
    text += converted ? " is " + ShortestNumberText(*converted) + " cm3/s," : " is";
    return text + " closer to 0 than the smallest output solve can resolve, " +
           ShortestNumberText(std::numeric_limits<double>::min()) + " cm3/s in size; give 0 or a larger target";
}

std::string OutputText(double Q, std::optional<double> bulkDensity)
{
    std::string text = ShortestNumberText(Q) + " cm3/s";
    if (bulkDensity) {
        // A mass beyond the double range reads "(beyond the double range in kg/h)", keeping the
        // closing unit of the normal form.
        text += " (" + MassText(Q, *bulkDensity).value_or("beyond the double range in") + " kg/h)";
    }
    return text;
}

std::string FormatSolutionText(const SolveRequest& request, const Solution& solution, std::optional<double> bulkDensity)
{
    std::string text = ValueText(request, solution.value) + "\n" + CaseName(request) +
                       " output: " + OutputText(solution.Q, bulkDensity) + "\n" +
                       "iterations: " + CountText(solution.iterations) + " after a scan of " +
                       CountText(solution.scanEvaluations) + " points\n";
    if (solution.rangeViolation) {
        text += "outside the physical range: " + NotHolding(*solution.rangeViolation) + "\n";
    }
    return text;
}

std::string NoSolutionMessage(const SolveRequest& request, const NoSolution& seen, std::optional<double> bulkDensity)
{
    const std::string range = std::string(kParameters[request.parameter].optionName) + " from " +
                              ShortestNumberText(request.from) + " to " + ShortestNumberText(request.to);
    // When every scanned point faulted there are no outputs to report, so the message stops at the
    // range.
    if (seen.faultedPoints == seen.points) {
        return CaseName(request) + " faults throughout " + range;
    }
    const std::string target = OutputText(request.target, bulkDensity);
    // The physical-range qualifier appears only when the request keeps to that range.
    std::string message = CaseName(request) + " does not reach " + target +
                          (request.outsideRange ? "" : " inside the physical range") + " with " + range + ": ";
    // A missing lowest or highest output means no accepted point was seen.
    if (!seen.lowest || !seen.highest) {
        message += "no value of it lies inside the physical range";
    } else {
        message += request.outsideRange ? "its output" : "inside the range its output";
        // Equal extremes collapse to one value: lowest 75 and highest 75 give " is 75 cm3/s".
        message += *seen.lowest == *seen.highest ? " is " + OutputText(*seen.lowest, bulkDensity)
                                                 : " ranges from " + OutputText(*seen.lowest, bulkDensity) + " to " +
                                                       OutputText(*seen.highest, bulkDensity);
    }
    const bool faults = seen.faultedPoints > 0;
    // Outside points are reported only when the request keeps to the range and a first broken
    // condition was recorded to name.
    const bool outside = !request.outsideRange && seen.outsidePoints > 0 && seen.outsideCondition;
    if (faults || outside) {
        message += "; of the " + CountText(seen.points) + " values tried, ";
        if (faults) {
            // With both counts, the clause reads "of the 50 values tried, 3 fault and 7 lie
            // outside ...".
            message += CountText(seen.faultedPoints) + " fault" + (outside ? " and " : "");
        }
        if (outside) {
            message += CountText(seen.outsidePoints) + " lie outside the physical range (at the first, " +
                       NotHolding(*seen.outsideCondition) + ")";
        }
    }
    // Each later clause needs both its count and its first position, since the position is what
    // the text names.
    if (seen.jumps > 0 && seen.firstJump) {
        message += "; its output jumps across " + target + " without reaching it at " +
                   ValueText(request, *seen.firstJump) + MoreText(seen.jumps) + " (a singular point or a fault)";
    }
    if (seen.outsideSolutions > 0 && seen.firstOutsideSolution && seen.firstOutsideSolutionCondition) {
        message += "; it reaches " + target + " outside the physical range at " +
                   ValueText(request, *seen.firstOutsideSolution) + MoreText(seen.outsideSolutions) + ", where " +
                   NotHolding(*seen.firstOutsideSolutionCondition);
    }
    return message;
}

} // namespace feedzone
