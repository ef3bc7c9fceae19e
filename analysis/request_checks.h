// A solve's question as a front end has read it, checked before the model runs,
// the same in every front end: one target, in cm3/s or in kg/h at a bulk density
// the mass output can be computed at (UsableBulkDensity), turned into the
// request in cm3/s, which must be one Solve takes (CheckSolveRequest).
#pragma once

#include "analysis/solve.h"

#include <optional>
#include <variant>

namespace feedzone {

enum class RequestFault {
    EqualEnds,                    // from == to
    LogarithmicEnds,              // logarithmic steps with an end not above 0
    BulkDensity,                  // a bulk density that is not a positive finite number
    TargetCount,                  // a solve with neither target or with both
    MassTargetWithoutBulkDensity, // a target in kg/h without a bulk density
    TargetBeyondDoubles,          // the target in cm3/s beyond the range of doubles
    TargetBelowResolution,        // the target in cm3/s nonzero and closer to 0 than the smallest normal double
};

// A solve as a front end has read it: the request without its target, and the
// target in cm3/s or in kg/h at the bulk density.
struct SolveQuestion {
    SolveRequest request;
    std::optional<double> target;      // cm3/s
    std::optional<double> targetMass;  // kg/h
    std::optional<double> bulkDensity; // g/cm3
};

struct SolvePlan {
    SolveRequest request; // with the target in cm3/s
    std::optional<double> bulkDensity;
};

struct SolvePlanFault {
    RequestFault fault = RequestFault::TargetCount;
    double target = 0.0; // the target in cm3/s, for the faults of the target
};

// The request with its target in cm3/s, or the first fault in the order of
// RequestFault: the target count, the bulk density, a mass target without it,
// the range, then the target in cm3/s.
std::variant<SolvePlan, SolvePlanFault> PlanSolve(const SolveQuestion& question);

} // namespace feedzone
