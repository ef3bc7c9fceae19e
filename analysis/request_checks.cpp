/*
 * Builds a SolvePlan from a front end's question. PlanSolve checks the target count and the bulk
 * density itself and converts a mass target to cm3/s with VolumetricOutput. It then hands the
 * result to CheckSolveRequest and maps any fault it reports into RequestFault.
 */
#include "analysis/request_checks.h"

#include "analysis/derived_quantities.h"

namespace feedzone {

namespace {

// TargetBelowResolution falls through the switch to the final return.
RequestFault FaultOf(SolveRequestFault fault)
{
    switch (fault) {
    case SolveRequestFault::EqualEnds:
        return RequestFault::EqualEnds;
    case SolveRequestFault::LogarithmicEndNotPositive:
        return RequestFault::LogarithmicEnds;
    case SolveRequestFault::TargetNotFinite:
        return RequestFault::TargetBeyondDoubles;
    case SolveRequestFault::TargetBelowResolution:
        break;
    }
    return RequestFault::TargetBelowResolution;
}

} // namespace

std::variant<SolvePlan, SolvePlanFault> PlanSolve(const SolveQuestion& question)
{
    // Equal presence means neither target or both.
    if (question.target.has_value() == question.targetMass.has_value()) {
        return SolvePlanFault{RequestFault::TargetCount};
    }
    if (question.bulkDensity && !UsableBulkDensity(*question.bulkDensity)) {
        return SolvePlanFault{RequestFault::BulkDensity};
    }
    if (question.targetMass && !question.bulkDensity) {
        return SolvePlanFault{RequestFault::MassTargetWithoutBulkDensity};
    }
    SolvePlan plan{question.request, question.bulkDensity};
    // Only one target is set here; a mass target is known to have a bulk density by the check
    // above.
    plan.request.target = question.target ? *question.target
                                          : VolumetricOutput(*question.targetMass, *question.bulkDensity);
    if (const std::optional<SolveRequestFault> fault = CheckSolveRequest(plan.request)) {
        // The fault carries the converted target, so it can be reported in cm3/s.
        return SolvePlanFault{FaultOf(*fault), plan.request.target};
    }
    return plan;
}

} // namespace feedzone
