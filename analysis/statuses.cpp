/*
 * Turns model endings and case outcomes into the comparable run status and the status texts that
 * the results tables show.
 */
#include "analysis/statuses.h"

namespace feedzone {

// Keeps the fault kind and stage only for a Fault ending; any other ending takes the defaults, so
// two Ok endings compare equal whatever the ending carried.
RunStatus::RunStatus(const ModelEnding& ending)
    : RunStatus(ending.kind == ModelEndingKind::Fault ? RunStatus(ending.kind, ending.faultKind, ending.stage)
                                                      : RunStatus(ending.kind))
{
}

std::string_view CaseStatusText(const CaseOutcome& outcome)
{
    return outcome.fault ? ArithmeticFaultKindName(*outcome.fault) : "ok";
}

std::string RunStatusText(const RunStatus& status)
{
    switch (status.kind) {
    case ModelEndingKind::Ok:
        return "ok";
    case ModelEndingKind::Case1Negative:
        return "case 1 negative";
    case ModelEndingKind::Fault:
        break;
    }
    std::string text(ArithmeticFaultKindName(status.faultKind));
    if (status.stage == kGeometryStage) {
        return text + " in geometry";
    }
    // The stage becomes a single digit character, so stage 1 reads "in case 1".
    return text + " in case " + static_cast<char>('0' + status.stage);
}

} // namespace feedzone
