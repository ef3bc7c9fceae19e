// Why a parameter set did not run through, or why its results describe nothing,
// as values the words of every front end are made of: what happened and where,
// the first condition of the physical range it breaks, the parameters that
// condition involves, the bound one of them has to pass, and the values of the
// advice. An advice value is given only where the model, run there with every
// other parameter as given, completes inside the physical range.
#pragma once

#include "analysis/physical_range.h"
#include "model/operating_parameters.h"
#include "run/evaluation.h"
#include "run/run_ending.h"

#include <bitset>
#include <cstddef>
#include <optional>
#include <vector>

namespace feedzone {

// What the words blame, the first that applies.
enum class DiagnosisCause {
    None,                // the run completed inside the physical range
    RangeCondition,      // a condition on the parameters or the channel geometry: the violation names it
    PressureBeyondReach, // Case 4 conveys, but Case 1 does not carry the pressure ratio at this length
    FrictionHoldsPlug,   // the flight and root friction hold the plug even without pressure (M_4 >= 1)
    Frictionless,        // nothing holds the plug back (M = 0 and B = 0): its angle would be 90 deg
    Overflow,            // a quantity left the double range
    UnexplainedFault,    // a fault that no condition before it explains
};

// Where a parameter has to lie to meet the broken condition, the others as given.
enum class BoundSide { Above, AtLeast, Below };

struct ParameterBound {
    std::size_t parameter = 0; // index into kParameters
    BoundSide side = BoundSide::Above;
    // A given number or an exact function of given numbers (0, 1, D/2, 2H, S) as
    // it is; a bound computed from the geometry rounded down to kAdviceDigits, so
    // that a value below it meets the condition.
    double value = 0.0;

    friend bool operator==(const ParameterBound&, const ParameterBound&) = default;
};

using ParameterMask = std::bitset<kParameterCount>; // in the order of kParameters

inline constexpr int kAdviceDigits = 3;

struct Diagnosis {
    OperatingParameters params;
    ModelEnding ending;                     // what happened, and where: stage, fault kind and site
    std::optional<double> case1Output;      // Case1Negative: Case 1's output, cm3/s
    std::optional<RangeViolation> violation; // the first condition of the physical range broken
    DiagnosisCause cause = DiagnosisCause::None;
    ParameterMask implicated;               // the parameters the cause involves
    // RangeCondition: the value a parameter has to pass, the parameter the
    // condition names first, then another that meets it as well; none where the
    // condition is a parameter's finiteness or the geometry that would tell the
    // bound faulted.
    std::vector<ParameterBound> bounds;
    // The advice, for RangeCondition (L/D, pressure ratio) and PressureBeyondReach:
    // the highest pressure ratio the zone builds at the given L/D, rounded down to
    // kAdviceDigits, and the shortest L/D that carries the given pressure ratio,
    // rounded up; each only where the run there completes inside the range.
    std::optional<double> highestPressureRatio;
    std::optional<double> shortestLength;
};

// evaluation is EvaluateParameterSet(params).
Diagnosis Diagnose(const OperatingParameters& params, const Evaluation& evaluation);

} // namespace feedzone
