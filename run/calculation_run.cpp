#include "run/calculation_run.h"

#include "model/arithmetic_fault.h"
#include "model/conveying.h"
#include "run/evaluation.h"
#include "run/result_report.h"

#include <optional>
#include <string>

namespace feedzone {

namespace {

constexpr std::size_t kMaxUtf8ContinuationBytes = 3;

bool IsUtf8ContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

void RaiseIfFaultAt(const ModelEnding& ending, int stage)
{
    if (ending.kind == ModelEndingKind::Fault && ending.stage == stage) {
        throw ArithmeticFault(ending.faultKind, ending.site);
    }
}

} // namespace

std::string CutReportFileName(std::string_view name)
{
    if (name.size() <= kMaxReportFileNameBytes) {
        return std::string(name);
    }
    // The first byte left out must not continue a character that the cut would split.
    // Text that is not UTF-8 (a longer run of continuation bytes) is cut at the limit.
    std::size_t cut = kMaxReportFileNameBytes;
    while (cut > kMaxReportFileNameBytes - kMaxUtf8ContinuationBytes &&
           IsUtf8ContinuationByte(name[cut])) {
        --cut;
    }
    if (IsUtf8ContinuationByte(name[cut])) {
        cut = kMaxReportFileNameBytes;
    }
    return std::string(name.substr(0, cut));
}

RunOutcome CalculationRun(RunFrontEnd& frontEnd, char decimalSeparator)
{
    const std::string fileName = CutReportFileName(frontEnd.GetReportFileName());

    const std::optional<OperatingParameters> params =
        ReadOperatingParameters(frontEnd.GetParameterTexts(), decimalSeparator);
    if (!params) {
        frontEnd.ShowMessage(kInputNotProperMessage);
        return RunOutcome(RunEnding::InvalidParameterText);
    }

    ReportWriter writer(fileName, decimalSeparator,
                        [&frontEnd](std::string_view text) { frontEnd.ShowMessage(text); });
    if (!writer.BeginReport(*params)) {
        return RunOutcome(RunEnding::HeaderCannotOpen, writer.LastOpenFailure());
    }

    // The model has no effect outside itself, so it is evaluated whole here and its
    // stages are then taken in their order, each case line written as it comes.
    const Evaluation evaluation = EvaluateParameterSet(*params);
    const ModelEnding& ending = evaluation.ending;
    RaiseIfFaultAt(ending, kGeometryStage);
    for (std::size_t i = 0; i < kConveyingCases.size(); ++i) {
        const int stage = static_cast<int>(i) + 1;
        RaiseIfFaultAt(ending, stage);
        if (ending.kind == ModelEndingKind::Case1Negative && ending.stage == stage) {
            frontEnd.ShowMessage(kPressureRatioTooHighMessage);
            // The rejected run leaves no report; a file that cannot be removed is left.
            writer.DiscardReport();
            frontEnd.RefreshFileList();
            return RunOutcome(RunEnding::Case1Negative);
        }
        if (!writer.AppendCaseLine(static_cast<int>(kConveyingCases[i]), evaluation.cases[i].result.Q)) {
            return RunOutcome(RunEnding::LaterStageCannotOpen, writer.LastOpenFailure());
        }
    }

    if (!writer.AppendNoteBlock()) {
        return RunOutcome(RunEnding::LaterStageCannotOpen, writer.LastOpenFailure());
    }
    frontEnd.ShowCompletionDialog();
    frontEnd.RefreshFileList();
    return RunOutcome(RunEnding::Success);
}

} // namespace feedzone
