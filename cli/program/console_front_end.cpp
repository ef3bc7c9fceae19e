/*
 * Runs the report command through CalculationRun with a TextsFrontEnd over the given texts, then
 * turns how the run ended into one message line and an exit status. When the report file name
 * means standard output, the report is built in memory and written only after the run, unless the
 * run discarded it. Each failed ending gets its own explanation followed by the front end's last
 * message in parentheses, and a successful run may still warn that its point lies outside the
 * physical range.
 */
#include "cli/program/console_front_end.h"

#include "analysis/diagnosis.h"
#include "cli/program/command_line.h"
#include "cli/program/parameter_options.h"
#include "messages/explanation.h"
#include "messages/fault_text.h"
#include "messages/quoted_text.h"
#include "cli/program/text_files.h"
#include "report_file/report_writer.h"
#include "run/report_buffer.h"
#include "run/texts_front_end.h"

#include <system_error>
#include <utility>

namespace feedzone::cli {

namespace {

// Both cannot-open endings share one status. Success breaks out of the switch to the return after
// it, which also covers any value not listed.
ExitStatus StatusOf(RunEnding ending)
{
    switch (ending) {
    case RunEnding::InvalidParameterText:
        return ExitStatus::InputRejected;
    case RunEnding::HeaderCannotOpen:
    case RunEnding::LaterStageCannotOpen:
        return ExitStatus::CannotOpen;
    case RunEnding::ArithmeticFault:
        return ExitStatus::ArithmeticFault;
    case RunEnding::Case1Negative:
        return ExitStatus::Case1Negative;
    case RunEnding::WriteFailure:
        return ExitStatus::WriteFailure;
    case RunEnding::Success:
        break;
    }
    return ExitStatus::Success;
}

// The parameter text that did not read, named by its option.
std::string ExplainRejectedText(const ParameterTexts& texts, std::size_t failed, char decimalSeparator)
{
    // failed is the index of the text, and kParameters at the same index gives the option the
    // message names.
    return "input rejected: " + OptionText(kParameters[failed]) + ": " +
           NotACommandLineNumber(texts[failed], decimalSeparator);
}

// Why the report file did not open, as the run found it.
std::string WhyNotOpened(const ReportOpenFailure& failure)
{
    switch (failure.kind) {
    case ReportOpenFailureKind::NotRegularFile:
        return "it is not a regular file";
    case ReportOpenFailureKind::ReadOnly:
        return "it is read-only";
    case ReportOpenFailureKind::Locked:
        return "another program has it locked";
    case ReportOpenFailureKind::SystemError:
        break;
    }
    // SystemError reaches here and is worded from errorNumber by the standard generic category.
    return std::generic_category().message(failure.errorNumber);
}

// A completed run whose point lies outside the physical range: its numbers
// describe nothing, which the report does not say.
void WarnOutsideRange(const Diagnosis& diagnosis, std::ostream& messages)
{
    const std::string warning = ExplainRangeViolation(diagnosis);
    if (!warning.empty()) {
        messages << kProgramName << ": warning: " << warning << '\n';
        messages.flush();
    }
}

} // namespace

ExitStatus RunReport(const std::string& reportFileName, const ParameterTexts& texts,
                     char decimalSeparator, std::FILE* standardOutput, std::ostream& messages)
{
    TextsFrontEnd frontEnd(reportFileName, texts);
    const bool toStandardOutput = IsStandardOutput(reportFileName);
    ReportBytes report;
    // The report goes into memory only for standard output, so nothing reaches standard output
    // until the run has ended.
    const RunOutcome outcome = toStandardOutput ? CalculationRun(frontEnd, decimalSeparator, ReportIntoMemory(report))
                                                : CalculationRun(frontEnd, decimalSeparator);
    // A discarded report is not written. A failed write ends the command with that failure's
    // status before any ending of the run is told.
    if (toStandardOutput && !report.discarded) {
        if (const auto failure = WriteText(std::nullopt, report.bytes, standardOutput)) {
            messages << kProgramName << ": " << failure->message << '\n';
            return failure->status;
        }
    }
    // Every message line ends with the front end's text for the outcome in parentheses and is
    // flushed at once.
    const auto say = [&messages, &outcome, &frontEnd](const std::string& what) {
        messages << kProgramName << ": " << what << " (" << WindowText(outcome, frontEnd.LastMessage()) << ")\n";
        messages.flush();
    };
    switch (outcome.ending) {
    case RunEnding::InvalidParameterText:
        say(ExplainRejectedText(texts, outcome.failedText, decimalSeparator));
        break;
    case RunEnding::HeaderCannotOpen:
    case RunEnding::LaterStageCannotOpen:
        say("cannot open the report file " + QuotedText(frontEnd.GetReportFileName()) + ": " +
            WhyNotOpened(outcome.openFailure));
        break;
    case RunEnding::Case1Negative:
    case RunEnding::ArithmeticFault:
        say(ExplainEnding(*outcome.evaluation, *outcome.params));
        break;
    case RunEnding::WriteFailure:
        say("writing the report file " + QuotedText(frontEnd.GetReportFileName()) +
            " failed: " + std::generic_category().message(outcome.writeErrorNumber));
        break;
    case RunEnding::Success:
        // Only a successful run is diagnosed; every other ending has already had its message.
        WarnOutsideRange(Diagnose(*outcome.params, *outcome.evaluation), messages);
        break;
    }
    return StatusOf(outcome.ending);
}

} // namespace feedzone::cli
