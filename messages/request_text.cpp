/*
 * Builds the messages for sweep and solve requests that the checks reject, placing each front
 * end's argument names through ArgumentNames. Targets are echoed from the user's own texts, not
 * from parsed numbers.
 */
#include "messages/request_text.h"

#include "messages/quoted_text.h"
#include "messages/solve_text.h"

#include <optional>

namespace feedzone {

namespace {

// Joins a name and its value with the front end's joiner: ("--target", ' ', "80") gives "--target
// 80", and ("target", '=', "80") gives "target=80".
std::string Named(std::string_view name, char joiner, std::string_view value)
{
    std::string text(name);
    text += joiner;
    text += value;
    return text;
}

// The target as the user gave it: "--target 80", "--target-kg-h 150 at --bulk-density 0.55".
std::string GivenTarget(const ArgumentNames& names, const TargetTexts& given)
{
    // An empty target text means the target came as a mass, so the mass and the bulk density are
    // shown instead.
    if (!given.target.empty()) {
        return Named(names.target, names.joiner, given.target);
    }
    return Named(names.targetMass, names.joiner, given.targetMass) + " at " +
           Named(names.bulkDensity, names.joiner, given.bulkDensity);
}

} // namespace

std::string RangeFaultText(RequestFault fault, const ArgumentNames& names)
{
    const std::string ends = std::string(names.from) + " and " + std::string(names.to);
    // Only LogarithmicEnds gets its own wording; any other fault reads as ends that must differ.
    if (fault == RequestFault::LogarithmicEnds) {
        return std::string(names.logarithmic) + " needs " + ends + " above 0";
    }
    return ends + " must differ";
}

std::string BulkDensityFaultText(const ArgumentNames& names, std::string_view given)
{
    return std::string(names.bulkDensity) + " must be a positive number, not " + QuotedText(given);
}

std::string SolvePlanFaultText(const SolvePlanFault& fault, const ArgumentNames& names, const TargetTexts& given)
{
    switch (fault.fault) {
    case RequestFault::EqualEnds:
    case RequestFault::LogarithmicEnds:
        return RangeFaultText(fault.fault, names);
    case RequestFault::BulkDensity:
        return BulkDensityFaultText(names, given.bulkDensity);
    case RequestFault::TargetCount:
        // The placeholders Q, X and RHO go through the same joiner as real values, so the hint
        // matches the front end's syntax.
        return "give one target: " + Named(names.target, names.joiner, "Q") + " (cm3/s) or " +
               Named(names.targetMass, names.joiner, "X") + " with " + Named(names.bulkDensity, names.joiner, "RHO");
    case RequestFault::MassTargetWithoutBulkDensity:
        return std::string(names.targetMass) + " needs " + std::string(names.bulkDensity);
    case RequestFault::TargetBeyondDoubles:
        return TargetOutOfReach(SolveRequestFault::TargetNotFinite, GivenTarget(names, given), std::nullopt);
    case RequestFault::TargetBelowResolution:
        break;
    }
    // fault.target is passed as the converted cm3/s value only when the target was given as a
    // mass, so the message shows what it became. A target given directly needs no second number.
    const std::optional<double> converted = given.target.empty() ? std::optional<double>(fault.target) : std::nullopt;
    return TargetOutOfReach(SolveRequestFault::TargetBelowResolution, GivenTarget(names, given), converted);
}

} // namespace feedzone
