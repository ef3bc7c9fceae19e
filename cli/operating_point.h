// One operating point through the model: every case computed on its own, so a
// fault in one case still leaves the others, and the ending the window's run
// would have had for the same values.
#pragma once

#include "model/arithmetic_fault.h"
#include "model/conveying.h"
#include "model/operating_parameters.h"

#include <array>
#include <optional>
#include <string_view>

namespace feedzone::cli {

struct CaseOutcome {
    std::optional<ArithmeticFaultKind> fault; // set when the case faulted
    Throughput result;                       // meaningful only without a fault
};

enum class RunEndingKind { Ok, Case1Negative, Fault };

// Where a fault struck: 0 for the channel geometry, 1 to 4 for a case.
struct RunEnding {
    RunEndingKind kind = RunEndingKind::Ok;
    ArithmeticFaultKind faultKind = ArithmeticFaultKind::InvalidOperation;
    int faultStage = 0;
};

struct PointOutcome {
    std::array<CaseOutcome, kConveyingCases.size()> cases;
    RunEnding run;
};

PointOutcome EvaluateOperatingPoint(const OperatingParameters& params);

// "ok" or the fault kind.
std::string_view CaseStatusText(const CaseOutcome& outcome);

// "ok", "case 1 negative", or the fault kind and where it struck, as
// "invalid operation in case 1" or "division by zero in geometry".
std::string RunStatusText(const RunEnding& ending);

} // namespace feedzone::cli
