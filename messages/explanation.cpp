/*
 * Builds the English sentences for a Diagnosis. ExplainEnding states what happened, a negative
 * case-1 output or a faulted step of a stage, and appends ExplainRangeViolation's broken
 * condition. CauseWords then adds the facts and advice chosen by the diagnosis cause. Numbers go
 * through DoubleToChars and get a true minus sign. Parameters are named through kParameterNouns,
 * indexed like kParameters, ParameterMask and ParameterBound::parameter.
 */
#include "messages/explanation.h"

#include "messages/quoted_text.h"
#include "model/double_chars.h"
#include "model/number_text.h"
#include "model/parameter_table.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace feedzone {

namespace {

// U+2212 MINUS SIGN, which replaces a leading ASCII hyphen-minus.
constexpr std::string_view kMinus = "\u2212";

// The parameters as a sentence names them, in the order of kParameters.
constexpr std::array<std::string_view, kParameterCount> kParameterNouns{
    "barrel diameter D",
    "channel height H",
    "L/D",
    "screw pitch S",
    "flight width b",
    "screw speed N",
    "pressure ratio PR",
    "axial barrel friction f_ba",
    "circumferential barrel friction f_bc",
    "screw friction f_s",
};

// Only a leading '-' is replaced, so "-71.57" becomes "−71.57"; a minus inside the text is left as
// it is.
std::string WithMinusSign(std::string text)
{
    if (!text.empty() && text.front() == '-') {
        return std::string(kMinus) + text.substr(1);
    }
    return text;
}

// The format arguments are forwarded: none for GivenNumber, fixed with two decimals for
// OutputNumber.
template <typename... Format>
std::string ToChars(double value, Format... format)
{
    std::array<char, 64> text{};
    // Sixty-four characters hold every double in these forms.
    const auto end = DoubleToChars(text.data(), text.data() + text.size(), value, format...).ptr;
    return WithMinusSign(std::string(text.data(), end));
}

std::string CaseStage(int stage)
{
    return stage == kGeometryStage ? "channel geometry" : "case " + IntegerText(stage);
}

// What a step computes, as a user reads it.
std::string_view QuantityOf(FaultSite site)
{
    switch (site) {
    case FaultSite::Parameters:
        return "a parameter";
    case FaultSite::BarrelHelixAngle:
        return "the barrel helix angle θ_b = arctan(S / (π·D))";
    case FaultSite::MeanHelixAngle:
        return "the mean helix angle θ_m = arctan(S / (π·(D − H)))";
    case FaultSite::RootHelixAngle:
        return "the root helix angle θ_s = arctan(S / (π·(D − 2H)))";
    case FaultSite::BarrelHelixTangent:
        return "tan θ_b";
    case FaultSite::FlightWidthNormal:
        return "the normal flight width e = b·cos θ_b";
    case FaultSite::ScrewSpeed:
        return "the screw speed n = N / 60";
    case FaultSite::ChannelWidths:
        return "the channel widths W_b, W_m, W_s";
    case FaultSite::Diameters:
        return "the diameters D − H and D − 2H";
    case FaultSite::GeometryFactor:
        return "the geometry factor K";
    case FaultSite::DownChannelLength:
        return "the down-channel length Z_b = S·L/D / sin θ_b";
    case FaultSite::MeanBracket:
        return "the bracket G_m, divided by sin θ_m";
    case FaultSite::RootBracket:
        return "the bracket G_s, divided by sin θ_s";
    case FaultSite::FlightTerm:
        return "the flight term F";
    case FaultSite::RootTerm:
        return "the root term R";
    case FaultSite::PressureLogarithm:
        return "ln(PR)";
    case FaultSite::PressureFactor:
        return "the pressure term's factor c of ln(PR)";
    case FaultSite::PressureTerm:
        return "the pressure term P = ln(PR)·c";
    case FaultSite::BarrelFrictionRatio:
        return "B = K·f_ba / f_bc";
    case FaultSite::RetardingSum:
        return "the sum M of the flight, root and pressure terms";
    case FaultSite::ConveyingAngleRoot:
        return "the conveying angle";
    case FaultSite::ConveyingAngleSine:
        return "the sine X of the conveying angle";
    case FaultSite::ConveyingAngleCosine:
        return "the cosine Y = √(1 − X²) of the conveying angle";
    case FaultSite::ConveyingAngle:
        return "the conveying angle φ = arctan(X / Y)";
    case FaultSite::Output:
        return "the output Q";
    case FaultSite::Unnamed:
        break;
    }
    return "the model";
}

// The step that faulted and how.
std::string FaultWords(const ModelEnding& ending)
{
    const std::string quantity(QuantityOf(ending.site));
    // Overflow is checked first, so a step that overflows is worded that way at every site,
    // Parameters included.
    if (ending.faultKind == ArithmeticFaultKind::Overflow) {
        return quantity + " overflows the double range";
    }
    if (ending.site == FaultSite::Parameters) {
        return "a parameter is not a finite number";
    }
    // At this site every fault kind means a negative B² + 1 − M².
    if (ending.site == FaultSite::ConveyingAngleRoot) {
        return "the conveying angle has no real solution (B² + 1 − M² < 0)";
    }
    if (ending.site == FaultSite::ConveyingAngle && ending.faultKind == ArithmeticFaultKind::DivisionByZero) {
        return "the conveying angle φ is ±90° (its cosine Y is zero)";
    }
    // Any kind other than InvalidOperation is worded as a division by zero.
    return quantity + (ending.faultKind == ArithmeticFaultKind::InvalidOperation ? " is an invalid operation"
                                                                                  : " divides by zero");
}

std::string WhatHappened(const Diagnosis& diagnosis)
{
    if (diagnosis.ending.kind == ModelEndingKind::Case1Negative) {
        // Relies on case1Output holding a value whenever the ending is Case1Negative.
        return "case 1 output is negative (" + OutputNumber(*diagnosis.case1Output) + " cm³/s)";
    }
    return CaseStage(diagnosis.ending.stage) + ": " + FaultWords(diagnosis.ending);
}

std::string Noun(std::size_t parameter)
{
    // parameter must be below kParameterCount.
    return "the " + std::string(kParameterNouns[parameter]);
}

// "the barrel diameter D and the screw friction f_s are not finite numbers"
std::string NotFinite(const ParameterMask& parameters)
{
    std::string nouns;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        if (parameters.test(i)) {
            // Every set bit adds a noun joined by " and ", so three give "the A and the B and the
            // C".
            nouns += (nouns.empty() ? "" : " and ") + Noun(i);
        }
    }
    // A single parameter takes the singular verb; more than one take the plural.
    return nouns + (parameters.count() == 1 ? " is not a finite number" : " are not finite numbers");
}

// What the first bound is, where the number alone does not say it.
std::string_view BoundLabel(RangeCondition condition)
{
    switch (condition) {
    case RangeCondition::ChannelHeight:
        return ", half the barrel diameter";
    case RangeCondition::BarrelChannelWidth:
        return ", the screw pitch";
    case RangeCondition::GeometryFactorDenominator:
        return ", 1/tan θ_m";
    default:
        break;
    }
    return "";
}

// What the bounds below a value achieve.
std::string_view BoundPurpose(RangeCondition condition)
{
    switch (condition) {
    case RangeCondition::ChannelHeight:
        return " to leave the screw a root";
    case RangeCondition::BarrelChannelWidth:
        return " to leave the channel open at the barrel";
    case RangeCondition::MeanChannelWidth:
        return " to leave the channel open at mid-depth";
    case RangeCondition::RootChannelWidth:
        return " to leave the channel open at the root";
    case RangeCondition::GeometryFactorDenominator:
        return " or the flights lock the plug";
    default:
        break;
    }
    return "";
}

std::string_view SideWords(BoundSide side)
{
    switch (side) {
    case BoundSide::Above:
        return "above";
    case BoundSide::AtLeast:
        return "at least";
    case BoundSide::Below:
        break;
    }
    return "below";
}

std::string GivenValue(const Diagnosis& diagnosis, std::size_t parameter)
{
    // kParameters supplies a pointer to member, which reads the given value of that parameter from
    // params.
    return GivenNumber(diagnosis.params.*kParameters[parameter].field);
}

std::string SideAndValue(const ParameterBound& bound)
{
    return std::string(SideWords(bound.side)) + " " + GivenNumber(bound.value);
}

// "the channel height H is 7; it must be below 3.25, half the barrel diameter, or
// the barrel diameter D (6.5) above 14, to leave the screw a root"
std::string BoundWords(const Diagnosis& diagnosis)
{
    const RangeCondition condition = diagnosis.violation->condition;
    // bounds must not be empty; CauseWords checks this before calling.
    const ParameterBound& first = diagnosis.bounds.front();
    std::string text = Noun(first.parameter) + " is " + GivenValue(diagnosis, first.parameter) + "; it must be " +
                       SideAndValue(first);
    // A bound on any side other than Below ends the sentence: no label, no alternatives, no
    // purpose.
    if (first.side != BoundSide::Below) {
        return text;
    }
    const std::string_view label = BoundLabel(condition);
    text += label;
    // Each further bound is an alternative on another parameter, shown with that parameter's given
    // value.
    for (std::size_t i = 1; i < diagnosis.bounds.size(); ++i) {
        const ParameterBound& other = diagnosis.bounds[i];
        text += ", or " + Noun(other.parameter) + " (" + GivenValue(diagnosis, other.parameter) + ") " +
                SideAndValue(other);
    }
    // The purpose after a comma where a label or another bound stands between.
    return text + (label.empty() && diagnosis.bounds.size() == 1 ? "" : ",") + std::string(BoundPurpose(condition));
}

// "with a pressure ratio from 1 to 863 or an L/D of at least 0.757 the run
// completes inside the physical range", from the advice there is.
std::string AdviceWords(const Diagnosis& diagnosis)
{
    std::string values;
    // Either piece of advice may be missing; when both are present they are joined by " or ", and
    // when neither is the result is empty.
    if (diagnosis.highestPressureRatio) {
        values = "a pressure ratio from 1 to " + GivenNumber(*diagnosis.highestPressureRatio);
    }
    if (diagnosis.shortestLength) {
        values += (values.empty() ? "" : " or ") + std::string("an L/D of at least ") +
                  GivenNumber(*diagnosis.shortestLength);
    }
    // The leading "; " lets the advice follow the bound or the pressure sentence directly.
    return values.empty() ? values : "; with " + values + " the run completes inside the physical range";
}

// The facts of the cause with their numbers, and the advice.
std::string CauseWords(const Diagnosis& diagnosis)
{
    switch (diagnosis.cause) {
    case DiagnosisCause::RangeCondition:
        // The violation is dereferenced unchecked; ExplainRangeViolation only calls this after
        // testing it.
        if (diagnosis.violation->condition == RangeCondition::FiniteParameters) {
            return NotFinite(diagnosis.implicated);
        }
        return diagnosis.bounds.empty() ? std::string() : BoundWords(diagnosis) + AdviceWords(diagnosis);
    case DiagnosisCause::PressureBeyondReach:
        return "the pressure ratio " + GivenNumber(diagnosis.params.PressureRatio) +
               " is more than this zone builds at L/D " + GivenNumber(diagnosis.params.LengthToDiameter) +
               AdviceWords(diagnosis);
    case DiagnosisCause::FrictionHoldsPlug:
        return "the flight and root friction hold the plug even without a pressure rise (M_4 ≥ 1); less screw "
               "friction f_s or more circumferential barrel friction f_bc lowers them";
    case DiagnosisCause::Frictionless:
        return "nothing holds the plug back (M = 0 and B = 0: no screw friction f_s, no axial barrel friction f_ba, "
               "no pressure term), so its conveying angle would be 90°";
    case DiagnosisCause::Overflow:
        return "the numbers leave the double range; parameters of a more usual size keep them within it";
    case DiagnosisCause::None:
    // An empty cause makes ExplainRangeViolation leave out the ": " after the condition.
    case DiagnosisCause::UnexplainedFault:
        break;
    }
    return {};
}

} // namespace

std::string GivenNumber(double value)
{
    return ToChars(value);
}

std::string OutputNumber(double value)
{
    return ToChars(value, std::chars_format::fixed, 2);
}

std::string NotADecimalNumber(std::string_view text, char decimalSeparator)
{
    std::string message = QuotedText(text) + " is not a decimal number with '";
    // The separator is appended as one character between the quotes, so ',' gives "with ','".
    message += decimalSeparator;
    return message + "' as decimal separator";
}

std::string NotADecimalNumber(std::string_view text, char decimalSeparator, char otherSeparator)
{
    std::string message = QuotedText(text) + " is not a decimal number with '";
    message += decimalSeparator;
    message += "' or '";
    message += otherSeparator;
    return message + "' as decimal separator";
}

std::string ExplainRangeViolation(const Diagnosis& diagnosis)
{
    if (!diagnosis.violation) {
        return {};
    }
    const std::string cause = CauseWords(diagnosis);
    // For example "outside the physical range (0 < H < D/2): the channel height H is 4; …".
    return "outside the physical range (" + std::string(RangeConditionText(*diagnosis.violation)) + ")" +
           (cause.empty() ? "" : ": " + cause);
}

std::string ExplainEnding(const Diagnosis& diagnosis)
{
    if (diagnosis.ending.kind == ModelEndingKind::Ok) {
        return {};
    }
    const std::string violation = ExplainRangeViolation(diagnosis);
    // When there is no violation, only what happened is returned, without a trailing ": ".
    return WhatHappened(diagnosis) + (violation.empty() ? "" : ": " + violation);
}

std::string ExplainEnding(const Evaluation& evaluation, const OperatingParameters& params)
{
    if (evaluation.ending.kind == ModelEndingKind::Ok) {
        return {};
    }
    // Diagnose runs only for a run that stopped; a complete one returns empty here.
    return ExplainEnding(Diagnose(params, evaluation));
}

} // namespace feedzone
