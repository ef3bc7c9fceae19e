#include "analysis/physical_range.h"

#include "model/channel_geometry.h"
#include "model/parameter_table.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace feedzone {

namespace {

constexpr double kRightAngle = std::numbers::pi / 2.0;

// The angle condition's text for each case, in the order of kConveyingCases.
constexpr std::array<std::string_view, kConveyingCases.size()> kAngleTexts{
    "0 < phi_1 < 90 deg", "0 < phi_2 < 90 deg", "0 < phi_3 < 90 deg", "0 < phi_4 < 90 deg"};

bool AllFinite(const OperatingParameters& params)
{
    for (const ParameterDescription& parameter : kParameters) {
        if (!std::isfinite(params.*parameter.field)) {
            return false;
        }
    }
    return true;
}

// Each parameter's lower bound, in the order of kParameters; the conditions
// from PositiveDiameter on follow the same order.
constexpr std::array<ParameterLowerBound, kParameterCount> kLowerBounds{{
    // A barrel has a diameter.
    {0.0, false},
    // A channel has a depth (and the screw keeps a root, checked apart).
    {0.0, false},
    // The zone has a length, LD pitches S.
    {0.0, false},
    // A flight advances along the axis: S = 0 makes every helix angle zero, and
    // S < 0 makes them negative, against the turning direction the force balance assumes.
    {0.0, false},
    // A flight has no negative width; b = 0 is the limit of a thin flight.
    {0.0, true},
    // The barrel drags the plug only against a turning screw: N = 0 conveys
    // nothing, and N < 0 reverses every force of the balance.
    {0.0, false},
    // The plug builds pressure against what lies downstream. PR < 1 turns the
    // pressure term into a push from behind: Case 1 would then outrun Case 4, and
    // where M falls below -B the closed form's angle solves the balance no longer,
    // yet lies between 0 and 90 degrees. PR = 1 is no pressure rise, Case 4.
    {1.0, true},
    // Friction opposes sliding; zero is the frictionless limit.
    {0.0, true},
    // The barrel's circumferential friction is the drag that conveys the plug;
    // every retarding term is measured against it.
    {0.0, false},
    {0.0, true},
}};

static_assert(static_cast<int>(RangeCondition::PositiveDiameter) == 1 &&
                  static_cast<int>(RangeCondition::ScrewFriction) == static_cast<int>(kParameterCount),
              "one condition per parameter, in the order of kParameters");

constexpr std::size_t kChannelHeight = 1;

// The parameters' own conditions; each parameter is a finite number once the
// first holds, so every comparison below sees a number.
std::optional<RangeCondition> FirstParameterViolation(const OperatingParameters& params)
{
    // An infinity or a NaN is no length, speed or coefficient.
    if (!AllFinite(params)) {
        return RangeCondition::FiniteParameters;
    }
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        const double value = params.*kParameters[i].field;
        // The screw keeps a root: D - 2H > 0. H = D/2 leaves no root, a greater H a negative one.
        const bool rootLost = i == kChannelHeight && value >= params.BarrelDiameter / 2.0;
        if (!AboveLowerBound(i, value) || rootLost) {
            return static_cast<RangeCondition>(i + 1);
        }
    }
    return std::nullopt;
}

std::optional<RangeCondition> FirstGeometryViolation(const OperatingParameters& params,
                                                     const ChannelGeometry& geometry)
{
    // The channel between two flights is open at the barrel, at mid-depth and at
    // the root. The root is the narrowest (its helix is the steepest), so the
    // first of the three that fails tells where the flight closes the channel.
    if (geometry.W_b <= 0.0) {
        return RangeCondition::BarrelChannelWidth;
    }
    if (geometry.W_m <= 0.0) {
        return RangeCondition::MeanChannelWidth;
    }
    if (geometry.W_s <= 0.0) {
        return RangeCondition::RootChannelWidth;
    }
    // K is (D_m / D) tan(theta_m + arctan f_s): the flight's push and its friction
    // stay short of a right angle to the axis. At it the flights lock the plug (K
    // infinite); beyond it K turns negative, flights that would pull the plug on.
    if (geometry.cos_theta_m - params.ScrewFriction * geometry.sin_theta_m <= 0.0) {
        return RangeCondition::GeometryFactorDenominator;
    }
    return std::nullopt;
}

} // namespace

ParameterLowerBound LowerBoundOf(std::size_t parameter)
{
    return kLowerBounds[parameter];
}

bool AboveLowerBound(std::size_t parameter, double value)
{
    const ParameterLowerBound bound = kLowerBounds[parameter];
    return bound.reached ? value >= bound.value : value > bound.value;
}

std::optional<RangeViolation> FirstRangeViolation(const OperatingParameters& params, const Evaluation& evaluation)
{
    if (const std::optional<RangeCondition> condition = FirstParameterViolation(params)) {
        return RangeViolation{*condition};
    }
    if (evaluation.geometry) {
        if (const std::optional<RangeCondition> condition = FirstGeometryViolation(params, *evaluation.geometry)) {
            return RangeViolation{*condition};
        }
    } else if (evaluation.ending.site == FaultSite::GeometryFactor &&
               evaluation.ending.faultKind == ArithmeticFaultKind::DivisionByZero) {
        // D > 0 here, so K's only divisor that can be zero is its denominator:
        // the flights stand exactly at the locking angle.
        return RangeViolation{RangeCondition::GeometryFactorDenominator};
    }
    // The plug moves forward and turns slower than the screw: at 0 degrees it
    // turns with the screw and conveys nothing, below it moves backward although
    // the output formula may still give a positive number; at 90 degrees it does
    // not turn at all, the frictionless limit where the closed form divides by
    // zero. A case that faulted has no angle.
    for (std::size_t i = 0; i < kConveyingCases.size(); ++i) {
        const CaseOutcome& outcome = evaluation.cases[i];
        if (outcome.fault || !(outcome.result.phi > 0.0 && outcome.result.phi < kRightAngle)) {
            return RangeViolation{RangeCondition::ConveyingAngle, kConveyingCases[i]};
        }
    }
    return std::nullopt;
}

std::string_view RangeConditionText(const RangeViolation& violation)
{
    switch (violation.condition) {
    case RangeCondition::FiniteParameters:
        return "parameters finite";
    case RangeCondition::PositiveDiameter:
        return "D > 0";
    case RangeCondition::ChannelHeight:
        return "0 < H < D/2";
    case RangeCondition::PositiveLength:
        return "LD > 0";
    case RangeCondition::PositivePitch:
        return "S > 0";
    case RangeCondition::FlightWidth:
        return "b >= 0";
    case RangeCondition::PositiveSpeed:
        return "N > 0";
    case RangeCondition::PressureRise:
        return "PR >= 1";
    case RangeCondition::BarrelFrictionAxial:
        return "f_ba >= 0";
    case RangeCondition::BarrelFrictionCircum:
        return "f_bc > 0";
    case RangeCondition::ScrewFriction:
        return "f_s >= 0";
    case RangeCondition::BarrelChannelWidth:
        return "W_b > 0";
    case RangeCondition::MeanChannelWidth:
        return "W_m > 0";
    case RangeCondition::RootChannelWidth:
        return "W_s > 0";
    case RangeCondition::GeometryFactorDenominator:
        return "cos theta_m - f_s sin theta_m > 0";
    case RangeCondition::ConveyingAngle:
        break;
    }
    return kAngleTexts[static_cast<std::size_t>(violation.conveyingCase) - 1];
}

} // namespace feedzone
