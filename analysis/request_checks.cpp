#include "analysis/request_checks.h"

#include "analysis/derived_quantities.h"

#include <cmath>
#include <limits>

namespace feedzone {

std::optional<RequestFault> CheckRange(double from, double to, bool logarithmic)
{
    if (from == to) {
        return RequestFault::EqualEnds;
    }
    if (logarithmic && !(from > 0.0 && to > 0.0)) {
        return RequestFault::LogarithmicEnds;
    }
    return std::nullopt;
}

bool IsBulkDensity(double bulkDensity)
{
    return std::isfinite(bulkDensity) && bulkDensity > 0.0;
}

std::variant<SolvePlan, SolvePlanFault> PlanSolve(const SolveQuestion& question)
{
    if (question.target.has_value() == question.targetMass.has_value()) {
        return SolvePlanFault{RequestFault::TargetCount};
    }
    if (question.bulkDensity && !IsBulkDensity(*question.bulkDensity)) {
        return SolvePlanFault{RequestFault::BulkDensity};
    }
    if (question.targetMass && !question.bulkDensity) {
        return SolvePlanFault{RequestFault::MassTargetWithoutBulkDensity};
    }
    const SolveRequest& request = question.request;
    if (const auto fault = CheckRange(request.from, request.to, request.logarithmic)) {
        return SolvePlanFault{*fault};
    }
    // The model's outputs lose their digits closer to 0 than the normal doubles.
    const double target = question.target ? *question.target
                                          : VolumetricOutput(*question.targetMass, *question.bulkDensity);
    if (!std::isfinite(target)) {
        return SolvePlanFault{RequestFault::TargetBeyondDoubles, target};
    }
    if (target != 0.0 && std::abs(target) < std::numeric_limits<double>::min()) {
        return SolvePlanFault{RequestFault::TargetBelowResolution, target};
    }
    SolvePlan plan{request, question.bulkDensity};
    plan.request.target = target;
    return plan;
}

} // namespace feedzone
