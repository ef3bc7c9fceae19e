/*
 * Evaluates one operating point stage by stage. The channel geometry comes first, then each
 * conveying case is computed from that shared geometry. Each case is wrapped on its own, so an
 * ArithmeticFault in one case is recorded as that case's fault kind and does not stop the others.
 * A geometry fault gives every case the same kind and ends at stage 0. EndingOf then works out how
 * the window's sequential run would have ended from the separate outcomes, and the status
 * functions turn outcomes and endings into text.
 */
#include "cli/operating_point.h"

#include "model/channel_geometry.h"

#include <cstddef>
#include <string>

namespace feedzone::cli {

namespace {

// Terms and throughput are computed inside one try, so a fault in either step leaves result at its
// default and sets fault.
CaseOutcome EvaluateCase(ConveyingCase conveyingCase, const OperatingParameters& params,
                         const ChannelGeometry& geometry)
{
    CaseOutcome outcome;
    try {
        outcome.result = ComputeThroughput(ComputeCaseTerms(conveyingCase, params, geometry), params, geometry);
    } catch (const ArithmeticFault& fault) {
        outcome.fault = fault.Kind();
    }
    return outcome;
}

// The window's run stops at the first fault, or after Case 1 when its output is negative.
RunEnding EndingOf(const std::array<CaseOutcome, kConveyingCases.size()>& cases)
{
    // The order matters. A fault in case 1 is reported before the sign of case 1 is checked. Cases
    // after a negative case 1 are not inspected, even if they faulted.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].fault) {
            return {RunEndingKind::Fault, *cases[i].fault, static_cast<int>(i) + 1};
        }
        if (i == 0 && cases[0].result.Q < 0.0) {
            // RunStatusText reads neither the fault kind nor the stage for this ending.
            return {RunEndingKind::Case1Negative, ArithmeticFaultKind::InvalidOperation, 0};
        }
    }
    // A default RunEnding has kind Ok.
    return {};
}

} // namespace

PointOutcome EvaluateOperatingPoint(const OperatingParameters& params)
{
    PointOutcome outcome;
    ChannelGeometry geometry;
    try {
        geometry = ComputeChannelGeometry(params);
    } catch (const ArithmeticFault& fault) {
        // Every case gets the geometry's fault kind, since none of them could be computed.
        for (CaseOutcome& caseOutcome : outcome.cases) {
            caseOutcome.fault = fault.Kind();
        }
        outcome.run = {RunEndingKind::Fault, fault.Kind(), 0};
        return outcome;
    }
    for (std::size_t i = 0; i < kConveyingCases.size(); ++i) {
        outcome.cases[i] = EvaluateCase(kConveyingCases[i], params, geometry);
    }
    outcome.run = EndingOf(outcome.cases);
    return outcome;
}

std::string_view CaseStatusText(const CaseOutcome& outcome)
{
    return outcome.fault ? ArithmeticFaultKindName(*outcome.fault) : "ok";
}

std::string RunStatusText(const RunEnding& ending)
{
    switch (ending.kind) {
    case RunEndingKind::Ok:
        return "ok";
    case RunEndingKind::Case1Negative:
        return "case 1 negative";
    case RunEndingKind::Fault:
        break;
    }
    std::string text(ArithmeticFaultKindName(ending.faultKind));
    if (ending.faultStage == 0) {
        return text + " in geometry";
    }
    // The stage is a single digit from 1 to 4, so adding it to '0' gives its character. Example:
    // stage 3 gives "... in case 3".
    return text + " in case " + static_cast<char>('0' + ending.faultStage);
}

} // namespace feedzone::cli
