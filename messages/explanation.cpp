#include "messages/explanation.h"

#include "analysis/zone_limits.h"
#include "messages/quoted_text.h"
#include "model/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>

namespace feedzone {

namespace {

constexpr int kLimitDigits = 3;
constexpr std::string_view kMinus = "\u2212";

std::string WithMinusSign(std::string text)
{
    if (!text.empty() && text.front() == '-') {
        return std::string(kMinus) + text.substr(1);
    }
    return text;
}

template <typename... Format>
std::string ToChars(double value, Format... format)
{
    std::array<char, 64> text{};
    // Sixty-four characters hold every double in these forms.
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, format...).ptr;
    return WithMinusSign(std::string(text.data(), end));
}

// Three significant digits, rounded up or down to them.
std::string LimitNumber(double value, bool roundUp)
{
    const double unit = std::pow(10.0, std::floor(std::log10(std::abs(value))) - (kLimitDigits - 1));
    const double scaled = value / unit;
    const double rounded = (roundUp ? std::ceil(scaled) : std::floor(scaled)) * unit;
    return ToChars(rounded, std::chars_format::general, kLimitDigits);
}

std::string CaseStage(int stage)
{
    return stage == kGeometryStage ? "channel geometry" : "case " + IntegerText(stage);
}

// What pressure and length would let Case 1 convey, from the zone's limits.
std::string PressureAdvice(const OperatingParameters& params, const ZoneLimits& limits, bool withPrMax)
{
    const std::string pressure = "the pressure ratio " + GivenNumber(params.PressureRatio);
    if (!limits.ldMin) {
        return "the flight and root friction hold the plug even without pressure; a lower screw friction f_s or a "
               "higher circumferential barrel friction f_bc frees it";
    }
    std::string advice = pressure;
    if (withPrMax && limits.prMax) {
        advice += " is above the " + LimitNumber(*limits.prMax, false) + " this zone can build at L/D " +
                  GivenNumber(params.LengthToDiameter);
    } else {
        advice += " is beyond what this zone can build";
    }
    return advice + "; an L/D of at least " + LimitNumber(*limits.ldMin, true) + " carries it";
}

struct SiteWords {
    std::string_view quantity; // what the step computes, as a user reads it
    std::string_view remedy;   // what would let it compute; empty: the kind's general advice
};

SiteWords WordsOf(FaultSite site)
{
    switch (site) {
    case FaultSite::Parameters:
        return {"a parameter", "give every parameter a finite value"};
    case FaultSite::BarrelHelixAngle:
        return {"the barrel helix angle θ_b = arctan(S / (π·D))", "a barrel diameter D above 0 gives it"};
    case FaultSite::MeanHelixAngle:
        return {"the mean helix angle θ_m = arctan(S / (π·(D − H)))",
                "a channel height H below half the barrel diameter leaves the screw a root"};
    case FaultSite::RootHelixAngle:
        return {"the root helix angle θ_s = arctan(S / (π·(D − 2H)))",
                "a channel height H below half the barrel diameter leaves the screw a root"};
    case FaultSite::BarrelHelixTangent:
        return {"tan θ_b", ""};
    case FaultSite::FlightWidthNormal:
        return {"the normal flight width e = b·cos θ_b", ""};
    case FaultSite::ScrewSpeed:
        return {"the screw speed n = N / 60", ""};
    case FaultSite::ChannelWidths:
        return {"the channel widths W_b, W_m, W_s", ""};
    case FaultSite::Diameters:
        return {"the diameters D − H and D − 2H", ""};
    case FaultSite::GeometryFactor:
        return {"the geometry factor K", "a different screw friction f_s avoids it"};
    case FaultSite::DownChannelLength:
        return {"the down-channel length Z_b = S·L/D / sin θ_b", "a screw pitch S above 0 gives the channel a helix"};
    case FaultSite::MeanBracket:
        return {"the bracket G_m, divided by sin θ_m", "a screw pitch S above 0 gives the channel a helix"};
    case FaultSite::RootBracket:
        return {"the bracket G_s, divided by sin θ_s", "a screw pitch S above 0 gives the channel a helix"};
    case FaultSite::FlightTerm:
        return {"the flight term F", ""};
    case FaultSite::RootTerm:
        return {"the root term R", ""};
    case FaultSite::PressureLogarithm:
        return {"ln(PR)", "a pressure ratio above 0 gives it (1 for no pressure rise)"};
    case FaultSite::PressureFactor:
        return {"the pressure term's factor c of ln(PR)", ""};
    case FaultSite::PressureTerm:
        return {"the pressure term P = ln(PR)·c", ""};
    case FaultSite::BarrelFrictionRatio:
        return {"B = K·f_ba / f_bc", ""};
    case FaultSite::RetardingSum:
        return {"the sum M of the flight, root and pressure terms", ""};
    case FaultSite::ConveyingAngleRoot:
        return {"the conveying angle", ""};
    case FaultSite::ConveyingAngleSine:
        return {"the sine X of the conveying angle", ""};
    case FaultSite::ConveyingAngleCosine:
        return {"the cosine Y = √(1 − X²) of the conveying angle", ""};
    case FaultSite::ConveyingAngle:
        return {"the conveying angle φ = arctan(X / Y)", ""};
    case FaultSite::Output:
        return {"the output Q", ""};
    case FaultSite::Unnamed:
        break;
    }
    return {"the model", ""};
}

// The steps that divide by f_bc and W_b: a zero there has one of two causes.
bool DividesByBarrelFrictionAndWidth(FaultSite site)
{
    return site == FaultSite::FlightTerm || site == FaultSite::RootTerm || site == FaultSite::PressureFactor ||
           site == FaultSite::BarrelFrictionRatio;
}

// The cause of a zero divisor or of 0/0 that the parameters show, with its remedy.
std::optional<std::string> ZeroCause(FaultSite site, const OperatingParameters& params)
{
    const double D = params.BarrelDiameter;
    const double H = params.ChannelHeight;
    if (site == FaultSite::BarrelHelixAngle && D == 0.0) {
        return "the barrel diameter D is 0; a barrel diameter above 0 gives it";
    }
    if (site == FaultSite::RootHelixAngle && D - 2.0 * H == 0.0) {
        return "the root diameter D − 2H is zero (the channel height " + GivenNumber(H) +
               " is half the barrel diameter " + GivenNumber(D) + "); a channel height below " +
               GivenNumber(D / 2.0) + " leaves the screw a root";
    }
    if (site == FaultSite::MeanHelixAngle && D - H == 0.0) {
        return "the mean diameter D − H is zero (the channel height " + GivenNumber(H) +
               " equals the barrel diameter); a channel height below " + GivenNumber(D / 2.0) +
               " leaves the screw a root";
    }
    if ((site == FaultSite::DownChannelLength || site == FaultSite::MeanBracket || site == FaultSite::RootBracket) &&
        params.ScrewPitch == 0.0) {
        return "sin θ_b is zero because S is 0; a screw pitch S above 0 gives the channel a helix";
    }
    if (DividesByBarrelFrictionAndWidth(site) && params.BarrelFrictionCircum == 0.0) {
        return std::string("the circumferential barrel friction f_bc is 0; an f_bc above 0 lets the barrel drag "
                           "the plug");
    }
    if (DividesByBarrelFrictionAndWidth(site) && params.FlightWidthAxial == params.ScrewPitch) {
        return "the channel width at the barrel W_b is zero (the flight width b " +
               GivenNumber(params.FlightWidthAxial) + " fills the screw pitch); a flight width below " + GivenNumber(params.ScrewPitch) + " leaves a channel";
    }
    return std::nullopt;
}

std::string WithRemedy(std::string what, std::string_view remedy)
{
    return remedy.empty() ? what : what + "; " + std::string(remedy);
}

std::string ExplainFault(const ModelEnding& ending, const OperatingParameters& params)
{
    const SiteWords words = WordsOf(ending.site);
    const std::string quantity(words.quantity);
    if (ending.faultKind == ArithmeticFaultKind::Overflow) {
        return quantity + " overflows the double range; parameters of a more usual size keep it within it";
    }
    if (ending.site == FaultSite::Parameters) {
        return "a parameter is not a finite number; give every parameter a finite value";
    }
    if (ending.site == FaultSite::PressureLogarithm) {
        return "ln(PR) of a pressure ratio ≤ 0 (PR = " + GivenNumber(params.PressureRatio) +
               "); a pressure ratio above 0 gives it (1 for no pressure rise)";
    }
    if (ending.site == FaultSite::ConveyingAngleRoot) {
        const std::string what = "the conveying angle has no real solution (B² + 1 − M² < 0): ";
        const ZoneLimits limits = ComputeZoneLimits(params);
        if (ending.stage == 1) {
            return what + PressureAdvice(params, limits, false);
        }
        return what + "the flight and root friction are too high for the barrel's drag; a lower screw friction f_s "
                      "or a higher circumferential barrel friction f_bc lowers M";
    }
    if (ending.site == FaultSite::ConveyingAngle && ending.faultKind == ArithmeticFaultKind::DivisionByZero) {
        return "the conveying angle φ is ±90° (its cosine Y is zero)";
    }
    const bool invalid = ending.faultKind == ArithmeticFaultKind::InvalidOperation;
    if (const std::optional<std::string> cause = ZeroCause(ending.site, params)) {
        return quantity + (invalid ? " is 0/0: " : " divides by zero: ") + *cause;
    }
    return WithRemedy(quantity + (invalid ? " is an invalid operation" : " divides by zero"), words.remedy);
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
    message += decimalSeparator;
    return message + "' as decimal separator";
}

std::string ExplainEnding(const Evaluation& evaluation, const OperatingParameters& params)
{
    const ModelEnding& ending = evaluation.ending;
    switch (ending.kind) {
    case ModelEndingKind::Ok:
        return {};
    case ModelEndingKind::Case1Negative: {
        const double Q = evaluation.cases[static_cast<std::size_t>(ending.stage) - 1].result.Q;
        return "case 1 output is negative (" + OutputNumber(Q) + " cm³/s): " +
               PressureAdvice(params, ComputeZoneLimits(params), true);
    }
    case ModelEndingKind::Fault:
        break;
    }
    return CaseStage(ending.stage) + ": " + ExplainFault(ending, params);
}

} // namespace feedzone
