// The model's physical range: the parameter sets whose results describe a solid
// plug conveyed along a real screw channel. Outside it the formulas may still
// give numbers (a screw without a root, a negative conveying angle with a
// positive output) that describe nothing. docs/model.md derives each condition.
#pragma once

#include "model/conveying.h"
#include "model/operating_parameters.h"
#include "run/evaluation.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace feedzone {

// The conditions in the order they are checked, the first one broken being the
// answer: the parameters (in the order of their fields), then the channel
// geometry, then the conveying angle of each case in turn.
enum class RangeCondition {
    FiniteParameters,          // every parameter a finite number
    PositiveDiameter,          // D > 0
    ChannelHeight,             // 0 < H < D/2
    PositiveLength,            // LD > 0
    PositivePitch,             // S > 0
    FlightWidth,               // b >= 0
    PositiveSpeed,             // N > 0
    PressureRise,              // PR >= 1
    BarrelFrictionAxial,       // f_ba >= 0
    BarrelFrictionCircum,      // f_bc > 0
    ScrewFriction,             // f_s >= 0
    BarrelChannelWidth,        // W_b > 0
    MeanChannelWidth,          // W_m > 0
    RootChannelWidth,          // W_s > 0
    GeometryFactorDenominator, // cos theta_m - f_s sin theta_m > 0
    ConveyingAngle,            // 0 < phi < 90 deg, for each case
};

struct RangeViolation {
    RangeCondition condition = RangeCondition::FiniteParameters;
    // The case whose angle is out of range; meaningful only for ConveyingAngle.
    ConveyingCase conveyingCase = ConveyingCase::FullFrictionWithPressureRise;

    friend bool operator==(const RangeViolation&, const RangeViolation&) = default;
};

// The lowest value a parameter takes inside the range: the bound itself where
// it is reached (b >= 0, PR >= 1, f_s >= 0), only the values above it elsewhere
// (D > 0, f_bc > 0). Every parameter has one; H is also held below D/2.
struct ParameterLowerBound {
    double value = 0.0;
    bool reached = false;
};

// For the parameter at the index into kParameters.
ParameterLowerBound LowerBoundOf(std::size_t parameter);

// Whether a value of the parameter lies at or above its lower bound as the range takes it.
bool AboveLowerBound(std::size_t parameter, double value);

// The first condition the parameter set breaks, or nothing inside the range.
// evaluation is EvaluateParameterSet(params). A geometry that faulted hides its
// own conditions, but for K's denominator: K dividing by zero is that
// denominator at exactly 0. Otherwise its cases have no angle, so Case 1's angle
// is then the answer, as it is for any case that faulted. Allocates nothing.
std::optional<RangeViolation> FirstRangeViolation(const OperatingParameters& params, const Evaluation& evaluation);

// The broken condition as a formula in ASCII: "0 < H < D/2", "W_s > 0",
// "0 < phi_1 < 90 deg".
std::string_view RangeConditionText(const RangeViolation& violation);

} // namespace feedzone
