#include "analysis/diagnosis.h"

#include "analysis/significant_digits.h"
#include "analysis/zone_limits.h"
#include "model/parameter_table.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace feedzone {

namespace {

using Field = double OperatingParameters::*;

constexpr std::size_t kNoPressureCase = 3; // Case 4: full friction, no pressure rise

constexpr std::size_t IndexOf(Field field)
{
    std::size_t index = 0;
    while (kParameters[index].field != field) {
        ++index;
    }
    return index;
}

ParameterMask MaskOf(std::initializer_list<Field> fields)
{
    ParameterMask mask;
    for (const Field field : fields) {
        mask.set(IndexOf(field));
    }
    return mask;
}

ParameterBound BoundOf(Field field, BoundSide side, double value)
{
    return {IndexOf(field), side, value};
}

// The value, where the run with this one parameter changed to it completes
// inside the physical range.
std::optional<double> CheckedAdvice(OperatingParameters params, Field field, double value)
{
    params.*field = value;
    const Evaluation evaluation = EvaluateParameterSet(params);
    if (evaluation.ending.kind == ModelEndingKind::Ok && !FirstRangeViolation(params, evaluation)) {
        return value;
    }
    return std::nullopt;
}

void AdviseHighestPressureRatio(Diagnosis& diagnosis, const ZoneLimits& limits)
{
    if (limits.prMax) {
        diagnosis.highestPressureRatio =
            CheckedAdvice(diagnosis.params, &OperatingParameters::PressureRatio,
                          RoundDownToSignificantDigits(*limits.prMax, kAdviceDigits));
    }
}

void AdviseShortestLength(Diagnosis& diagnosis, const ZoneLimits& limits)
{
    if (limits.ldMin) {
        diagnosis.shortestLength = CheckedAdvice(diagnosis.params, &OperatingParameters::LengthToDiameter,
                                                 RoundUpToSignificantDigits(*limits.ldMin, kAdviceDigits));
    }
}

ParameterMask NonFiniteParameters(const OperatingParameters& params)
{
    ParameterMask mask;
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        mask.set(i, !std::isfinite(params.*kParameters[i].field));
    }
    return mask;
}

// The widest axial flight that leaves the channel open where its helix angle has
// the given cosine: W = S cos(theta) - b cos(theta_b) > 0.
double WidestFlight(const OperatingParameters& params, const ChannelGeometry& geometry, double cosTheta)
{
    return RoundDownToSignificantDigits(params.ScrewPitch * cosTheta / geometry.cos_theta_b, kAdviceDigits);
}

// The smallest diameter at which a helix leaves the channel open: with
// tan(theta) = S / (pi D'), W = S cos(theta) - e > 0 holds exactly for
// D' > e S / (pi sqrt(S^2 - e^2)); W_b > 0 has made e < S.
double NarrowestOpenDiameter(const OperatingParameters& params, const ChannelGeometry& geometry)
{
    const double S = params.ScrewPitch;
    return geometry.e * S / (std::numbers::pi * std::sqrt(S * S - geometry.e * geometry.e));
}

// A shallower channel opens it too, where one with a depth does.
void AddDeepestChannel(Diagnosis& diagnosis, double deepest)
{
    const double bound = RoundDownToSignificantDigits(deepest, kAdviceDigits);
    if (bound > 0.0) {
        diagnosis.bounds.push_back(BoundOf(&OperatingParameters::ChannelHeight, BoundSide::Below, bound));
    }
}

void DiagnoseRangeCondition(Diagnosis& diagnosis, const Evaluation& evaluation)
{
    using P = OperatingParameters;
    const OperatingParameters& params = diagnosis.params;
    diagnosis.cause = DiagnosisCause::RangeCondition;
    const ParameterMask geometryParameters = MaskOf({&P::BarrelDiameter, &P::ChannelHeight, &P::ScrewPitch});
    const auto single = [&diagnosis](Field field, BoundSide side, double value) {
        diagnosis.implicated = MaskOf({field});
        diagnosis.bounds = {BoundOf(field, side, value)};
    };
    // The widths' conditions are broken only where the geometry was computed.
    const ChannelGeometry geometry = evaluation.geometry.value_or(ChannelGeometry{});
    switch (diagnosis.violation->condition) {
    case RangeCondition::FiniteParameters:
        diagnosis.implicated = NonFiniteParameters(params);
        return;
    case RangeCondition::PositiveDiameter:
        single(&P::BarrelDiameter, BoundSide::Above, 0.0);
        return;
    case RangeCondition::ChannelHeight:
        if (params.ChannelHeight <= 0.0) {
            single(&P::ChannelHeight, BoundSide::Above, 0.0);
        } else {
            diagnosis.implicated = MaskOf({&P::ChannelHeight, &P::BarrelDiameter});
            diagnosis.bounds = {BoundOf(&P::ChannelHeight, BoundSide::Below, params.BarrelDiameter / 2.0),
                                BoundOf(&P::BarrelDiameter, BoundSide::Above, 2.0 * params.ChannelHeight)};
        }
        return;
    case RangeCondition::PositiveLength:
        single(&P::LengthToDiameter, BoundSide::Above, 0.0);
        AdviseShortestLength(diagnosis, ComputeZoneLimits(params));
        return;
    case RangeCondition::PositivePitch:
        single(&P::ScrewPitch, BoundSide::Above, 0.0);
        return;
    case RangeCondition::FlightWidth:
        single(&P::FlightWidthAxial, BoundSide::AtLeast, 0.0);
        return;
    case RangeCondition::PositiveSpeed:
        single(&P::ScrewSpeed, BoundSide::Above, 0.0);
        return;
    case RangeCondition::PressureRise:
        single(&P::PressureRatio, BoundSide::AtLeast, 1.0);
        AdviseHighestPressureRatio(diagnosis, ComputeZoneLimits(params));
        return;
    case RangeCondition::BarrelFrictionAxial:
        single(&P::BarrelFrictionAxial, BoundSide::AtLeast, 0.0);
        return;
    case RangeCondition::BarrelFrictionCircum:
        single(&P::BarrelFrictionCircum, BoundSide::Above, 0.0);
        return;
    case RangeCondition::ScrewFriction:
        single(&P::ScrewFriction, BoundSide::AtLeast, 0.0);
        return;
    case RangeCondition::BarrelChannelWidth:
        // W_b = (S - b) cos(theta_b): the flight is narrower than the pitch.
        diagnosis.implicated = MaskOf({&P::FlightWidthAxial, &P::ScrewPitch});
        diagnosis.bounds = {BoundOf(&P::FlightWidthAxial, BoundSide::Below, params.ScrewPitch)};
        return;
    case RangeCondition::MeanChannelWidth:
        // D_m = D - H.
        diagnosis.implicated = geometryParameters | MaskOf({&P::FlightWidthAxial});
        diagnosis.bounds = {BoundOf(&P::FlightWidthAxial, BoundSide::Below,
                                    WidestFlight(params, geometry, geometry.cos_theta_m))};
        AddDeepestChannel(diagnosis, params.BarrelDiameter - NarrowestOpenDiameter(params, geometry));
        return;
    case RangeCondition::RootChannelWidth:
        // D_s = D - 2H.
        diagnosis.implicated = geometryParameters | MaskOf({&P::FlightWidthAxial});
        diagnosis.bounds = {BoundOf(&P::FlightWidthAxial, BoundSide::Below,
                                    WidestFlight(params, geometry, geometry.cos_theta_s))};
        AddDeepestChannel(diagnosis, (params.BarrelDiameter - NarrowestOpenDiameter(params, geometry)) / 2.0);
        return;
    case RangeCondition::GeometryFactorDenominator:
        // cos(theta_m) - f_s sin(theta_m) > 0: f_s below 1 / tan(theta_m); a
        // geometry that faulted on it has no angle to tell the bound.
        diagnosis.implicated = geometryParameters | MaskOf({&P::ScrewFriction});
        if (evaluation.geometry) {
            diagnosis.bounds = {BoundOf(
                &P::ScrewFriction, BoundSide::Below,
                RoundDownToSignificantDigits(geometry.cos_theta_m / geometry.sin_theta_m, kAdviceDigits))};
        }
        return;
    case RangeCondition::ConveyingAngle:
        break;
    }
}

// Case 1's angle, every condition before it held: the pressure ratio against the
// zone's limits, or friction that stops even Case 4.
void DiagnoseCase1Angle(Diagnosis& diagnosis)
{
    using P = OperatingParameters;
    const ZoneLimits limits = ComputeZoneLimits(diagnosis.params);
    if (!limits.balance) {
        diagnosis.cause = DiagnosisCause::UnexplainedFault;
        return;
    }
    if (!(limits.balance->M[kNoPressureCase] < 1.0)) {
        diagnosis.cause = DiagnosisCause::FrictionHoldsPlug;
        diagnosis.implicated = MaskOf({&P::ScrewFriction, &P::BarrelFrictionCircum});
        return;
    }
    diagnosis.cause = DiagnosisCause::PressureBeyondReach;
    diagnosis.implicated = MaskOf({&P::PressureRatio, &P::LengthToDiameter});
    AdviseHighestPressureRatio(diagnosis, limits);
    AdviseShortestLength(diagnosis, limits);
}

} // namespace

Diagnosis Diagnose(const OperatingParameters& params, const Evaluation& evaluation)
{
    Diagnosis diagnosis;
    diagnosis.params = params;
    diagnosis.ending = evaluation.ending;
    if (evaluation.ending.kind == ModelEndingKind::Case1Negative) {
        diagnosis.case1Output = evaluation.cases[0].result.Q;
    }
    diagnosis.violation = FirstRangeViolation(params, evaluation);
    const bool fault = evaluation.ending.kind == ModelEndingKind::Fault;
    if (!diagnosis.violation) {
        diagnosis.cause = fault ? DiagnosisCause::UnexplainedFault : DiagnosisCause::None;
        return diagnosis;
    }
    if (diagnosis.violation->condition != RangeCondition::ConveyingAngle) {
        DiagnoseRangeCondition(diagnosis, evaluation);
        return diagnosis;
    }
    // Inside every condition before the angles the cases' M are at least 0 and
    // ordered M_1 >= M_4 >= M_3 >= M_2, so Case 1 breaks first, by its pressure
    // or by friction; a later case breaks its angle on its own only at the
    // frictionless point or through an overflow.
    if (fault && evaluation.ending.faultKind == ArithmeticFaultKind::Overflow) {
        diagnosis.cause = DiagnosisCause::Overflow;
    } else if (fault && evaluation.ending.site == FaultSite::ConveyingAngle &&
               evaluation.ending.faultKind == ArithmeticFaultKind::DivisionByZero) {
        // Only Case 1 has a pressure term to lack.
        diagnosis.cause = DiagnosisCause::Frictionless;
        diagnosis.implicated = MaskOf({&OperatingParameters::ScrewFriction, &OperatingParameters::BarrelFrictionAxial});
        diagnosis.implicated.set(IndexOf(&OperatingParameters::PressureRatio),
                                 diagnosis.violation->conveyingCase == ConveyingCase::FullFrictionWithPressureRise);
    } else if (diagnosis.violation->conveyingCase == ConveyingCase::FullFrictionWithPressureRise) {
        DiagnoseCase1Angle(diagnosis);
    } else {
        diagnosis.cause = DiagnosisCause::UnexplainedFault;
    }
    return diagnosis;
}

} // namespace feedzone
