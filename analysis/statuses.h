// The status vocabulary of the results, the same in every front end's tables:
// a case is "ok" or its fault kind; a run is "ok", "case 1 negative", or the
// fault kind and where it struck, as "invalid operation in case 1".
#pragma once

#include "model/conveying.h"
#include "run/run_ending.h"

#include <string>
#include <string_view>

namespace feedzone {

// How a parameter set ended, as far as its status tells: two endings with the
// same status are one range of a sweep, whatever step faulted first.
struct RunStatus {
    constexpr RunStatus(ModelEndingKind endingKind = ModelEndingKind::Ok,
                        ArithmeticFaultKind fault = ArithmeticFaultKind::InvalidOperation, int faultStage = 0)
        : kind(endingKind), faultKind(fault), stage(faultStage)
    {
    }

    // The status of an ending; the step that faulted first is left out.
    RunStatus(const ModelEnding& ending); // NOLINT(google-explicit-constructor): every ending has its status

    ModelEndingKind kind;
    ArithmeticFaultKind faultKind; // for Fault only
    int stage;                     // for Fault only

    friend bool operator==(const RunStatus&, const RunStatus&) = default;
};

// "ok" or the fault kind.
std::string_view CaseStatusText(const CaseOutcome& outcome);

// "ok", "case 1 negative", "invalid operation in case 1", "division by zero in geometry".
std::string RunStatusText(const RunStatus& status);

} // namespace feedzone
