#include "run/calculation_run.h"

#include "model/arithmetic_fault.h"
#include "model/conveying.h"
#include "run/io_fault.h"

#include <optional>
#include <string>

namespace feedzone {

namespace {

constexpr std::size_t kMaxUtf8ContinuationBytes = 3;

bool IsUtf8ContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

bool FaultsAt(const ModelEnding& ending, int stage)
{
    return ending.kind == ModelEndingKind::Fault && ending.stage == stage;
}

// The run's steps once the texts have read into outcome.params.
void RunStages(RunFrontEnd& frontEnd, ReportStore& store, RunOutcome& outcome)
{
    const auto cannotOpen = [&](RunEnding ending) {
        outcome.ending = ending;
        outcome.openFailure = store.LastOpenFailure();
    };
    if (!store.BeginReport(*outcome.params)) {
        return cannotOpen(RunEnding::HeaderCannotOpen);
    }

    // The model has no effect outside itself, so it is evaluated whole here and its
    // stages are then taken in their order, each case line written as it comes.
    outcome.evaluation = EvaluateParameterSet(*outcome.params);
    const Evaluation& evaluation = *outcome.evaluation;
    const ModelEnding& ending = evaluation.ending;
    if (FaultsAt(ending, kGeometryStage)) {
        outcome.ending = RunEnding::ArithmeticFault;
        return;
    }
    for (std::size_t i = 0; i < kConveyingCases.size(); ++i) {
        const int stage = static_cast<int>(i) + 1;
        if (FaultsAt(ending, stage)) {
            outcome.ending = RunEnding::ArithmeticFault;
            return;
        }
        if (ending.kind == ModelEndingKind::Case1Negative && ending.stage == stage) {
            frontEnd.ShowMessage(kPressureRatioTooHighMessage);
            // The rejected run leaves no report; a file that cannot be removed is left.
            store.DiscardReport();
            frontEnd.RefreshFileList();
            outcome.ending = RunEnding::Case1Negative;
            return;
        }
        if (!store.AppendCaseLine(static_cast<int>(kConveyingCases[i]), evaluation.cases[i].result.Q)) {
            return cannotOpen(RunEnding::LaterStageCannotOpen);
        }
    }

    if (!store.AppendNoteBlock()) {
        return cannotOpen(RunEnding::LaterStageCannotOpen);
    }
    frontEnd.ShowCompletionDialog();
    frontEnd.RefreshFileList();
    outcome.ending = RunEnding::Success;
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

RunOutcome CalculationRun(RunFrontEnd& frontEnd, char decimalSeparator, const ReportStoreMaker& makeStore)
{
    const std::string fileName = CutReportFileName(frontEnd.GetReportFileName());

    RunOutcome outcome;
    const ParameterReading reading = ReadParameterTexts(frontEnd.GetParameterTexts(), decimalSeparator);
    if (!reading.params) {
        frontEnd.ShowMessage(kInputNotProperMessage);
        outcome.ending = RunEnding::InvalidParameterText;
        outcome.failedText = reading.failedText;
        return outcome;
    }
    outcome.params = reading.params;

    const std::unique_ptr<ReportStore> store =
        makeStore(fileName, decimalSeparator, [&frontEnd](std::string_view text) { frontEnd.ShowMessage(text); });
    try {
        RunStages(frontEnd, *store, outcome);
    } catch (const IoFault& fault) {
        outcome.ending = RunEnding::WriteFailure;
        outcome.writeErrorNumber = fault.ErrorNumber();
    }
    return outcome;
}

} // namespace feedzone
