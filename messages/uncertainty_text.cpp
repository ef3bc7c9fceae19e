/*
 * Builds the messages for an uncertainty request: finding a distribution kind by name, a one-line
 * text of a distribution, and the faults found in a request or in a varied parameter.
 * kDistributionNames and kDistributionForms are indexed by the integer value of DistributionKind,
 * so their order follows that enum. Parameter indices select entries of kParameters in the same
 * way.
 */
#include "messages/uncertainty_text.h"

#include "analysis/physical_range.h"
#include "messages/quoted_text.h"
#include "model/number_text.h"
#include "model/parameter_table.h"

namespace feedzone {

namespace {

std::string NameOf(std::size_t parameter)
{
    return std::string(kParameters[parameter].optionName);
}

std::string Number(double value)
{
    return ShortestNumberText(value);
}

std::string FormsText()
{
    // Names the first three forms only, joined as "A, B or C".
    return std::string(kDistributionForms[0]) + ", " + std::string(kDistributionForms[1]) + " or " +
           std::string(kDistributionForms[2]);
}

std::string DistributionFaultText(DistributionFault fault, const Distribution& distribution, std::size_t parameter)
{
    const std::string kind(kDistributionNames[static_cast<std::size_t>(distribution.kind)]);
    const auto& values = distribution.values;
    // The upper end sits at values[2] for a triangular LO, MODE, HI and at values[1] for a uniform
    // LO, HI, so EmptyRange prints the right pair.
    const double high = distribution.kind == DistributionKind::Triangular ? values[2] : values[1];
    switch (fault) {
    case DistributionFault::NotFinite:
        return kind + " needs finite numbers, not " + DistributionText(distribution);
    case DistributionFault::EmptyRange:
        return kind + " needs LO below HI, not " + Number(values[0]) + " and " + Number(high);
    case DistributionFault::ModeOutside:
        return "triangular needs MODE from LO to HI, not " + Number(values[1]) + " outside " + Number(values[0]) +
               " to " + Number(values[2]);
    case DistributionFault::SpreadNotPositive:
        return "normal needs SD above 0, not " + Number(values[1]);
    case DistributionFault::TooWide:
        return DistributionText(distribution) + " is too wide to draw from: its draws would leave the double range";
    case DistributionFault::NoMassInRange:
        break;
    }
    // The condition is built from the parameter's index plus one, so parameter 0 names
    // RangeCondition value 1. This ties the order of RangeCondition to that of kParameters.
    const RangeViolation condition{static_cast<RangeCondition>(parameter + 1)};
    return DistributionText(distribution) + " puts no values inside the physical range, " +
           std::string(RangeConditionText(condition));
}

} // namespace

std::optional<DistributionKind> DistributionKindNamed(std::string_view name)
{
    // Matches exactly and case-sensitively against kDistributionNames; the position found is cast
    // to DistributionKind, and an unknown name yields nothing.
    for (std::size_t i = 0; i < kDistributionNames.size(); ++i) {
        if (name == kDistributionNames[i]) {
            return static_cast<DistributionKind>(i);
        }
    }
    return std::nullopt;
}

std::string DistributionText(const Distribution& distribution)
{
    const auto& values = distribution.values;
    const std::string kind(kDistributionNames[static_cast<std::size_t>(distribution.kind)]);
    switch (distribution.kind) {
    case DistributionKind::Uniform:
        return kind + " " + Number(values[0]) + " to " + Number(values[1]);
    case DistributionKind::Triangular:
        return kind + " " + Number(values[0]) + ", " + Number(values[1]) + ", " + Number(values[2]);
    case DistributionKind::Normal:
        break;
    }
    // Normal leaves the switch, so its two values are printed as the mean and the sd.
    return kind + " " + Number(values[0]) + " sd " + Number(values[1]);
}

std::string UncertaintyFaultText(const UncertaintyFault& fault, const UncertaintyRequest& request,
                                 const UncertaintyArgumentNames& names)
{
    switch (fault.fault) {
    case UncertaintyRequestFault::NothingVaried:
        return "give at least one parameter to vary with " + std::string(names.vary);
    case UncertaintyRequestFault::SamplesOutOfRange:
        // The count given is echoed after the bounds taken from kMinUncertaintySamples and
        // kMaxUncertaintySamples.
        return std::string(names.samples) + " must be from " + CountText(kMinUncertaintySamples) + " to " +
               CountText(kMaxUncertaintySamples) + ", not " + CountText(request.samples);
    case UncertaintyRequestFault::VariedTwice:
        return NameOf(fault.parameter) + " is varied twice";
    case UncertaintyRequestFault::Distribution:
        break;
    }
    // fault.place indexes request.vary to find the distribution that failed, while fault.parameter
    // names it; the two must refer to the same entry.
    return NameOf(fault.parameter) + ": " +
           DistributionFaultText(fault.distribution, request.vary[fault.place].distribution, fault.parameter);
}

std::string UnknownVariedParameterText(std::string_view name)
{
    std::string list;
    for (const ParameterDescription& parameter : kParameters) {
        // Builds a comma-separated list of every short option name in kParameters order, with no
        // separator before the first.
        list += (list.empty() ? "" : ", ") + std::string(parameter.optionName);
    }
    return "unknown parameter " + QuotedText(name) + " to vary: use " + list + " or a long name such as " +
           std::string(kParameters[2].longOptionName);
}

std::string UnknownDistributionText(std::size_t parameter, std::string_view name)
{
    return NameOf(parameter) + ": unknown distribution " + QuotedText(name) + ": use " + FormsText();
}

std::string DistributionValueCountText(std::size_t parameter, DistributionKind kind, std::size_t given)
{
    const auto index = static_cast<std::size_t>(kind);
    // The expected count comes from DistributionValueCount, and the form in brackets shows where
    // each value goes.
    return NameOf(parameter) + ": " + std::string(kDistributionNames[index]) + " takes " +
           CountText(DistributionValueCount(kind)) + " values (" + std::string(kDistributionForms[index]) +
           "), not " + CountText(given);
}

} // namespace feedzone
