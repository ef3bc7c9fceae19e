#include "cli/program/console_front_end.h"

#include "analysis/diagnosis.h"
#include "cli/program/command_line.h"
#include "cli/program/parameter_options.h"
#include "messages/explanation.h"
#include "messages/fault_text.h"
#include "messages/quoted_text.h"
#include "report_file/report_writer.h"

#include <system_error>
#include <utility>

namespace feedzone::cli {

namespace {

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

ConsoleFrontEnd::ConsoleFrontEnd(std::string reportFileName, ParameterTexts texts)
    : m_reportFileName(std::move(reportFileName)), m_texts(std::move(texts))
{
}

std::string ConsoleFrontEnd::GetReportFileName()
{
    return m_reportFileName;
}

ParameterTexts ConsoleFrontEnd::GetParameterTexts()
{
    return m_texts;
}

void ConsoleFrontEnd::ShowMessage(std::string_view text)
{
    m_lastMessage = std::string(text);
}

void ConsoleFrontEnd::ShowCompletionDialog()
{
}

void ConsoleFrontEnd::RefreshFileList()
{
}

ExitStatus RunReport(const std::string& reportFileName, const ParameterTexts& texts,
                     char decimalSeparator, std::ostream& messages)
{
    ConsoleFrontEnd frontEnd(reportFileName, texts);
    const auto say = [&messages](const std::string& what, std::string_view windowText) {
        messages << kProgramName << ": " << what << " (" << windowText << ")\n";
        messages.flush();
    };
    const RunOutcome outcome = CalculationRun(frontEnd, decimalSeparator);
    const auto explainEnding = [&outcome] { return ExplainEnding(*outcome.evaluation, *outcome.params); };
    switch (outcome.ending) {
    case RunEnding::InvalidParameterText:
        say(ExplainRejectedText(texts, outcome.failedText, decimalSeparator), frontEnd.LastMessage());
        break;
    case RunEnding::HeaderCannotOpen:
    case RunEnding::LaterStageCannotOpen:
        say("cannot open the report file " + QuotedText(frontEnd.GetReportFileName()) + ": " +
                WhyNotOpened(outcome.openFailure),
            frontEnd.LastMessage());
        break;
    case RunEnding::Case1Negative:
        say(explainEnding(), frontEnd.LastMessage());
        break;
    case RunEnding::ArithmeticFault:
        say(explainEnding(), FaultBoxText(*RunFaultMessage(outcome)));
        break;
    case RunEnding::WriteFailure:
        say("writing the report file " + QuotedText(frontEnd.GetReportFileName()) +
                " failed: " + std::generic_category().message(outcome.writeErrorNumber),
            FaultBoxText(*RunFaultMessage(outcome)));
        break;
    case RunEnding::Success:
        WarnOutsideRange(Diagnose(*outcome.params, *outcome.evaluation), messages);
        break;
    }
    return StatusOf(outcome.ending);
}

} // namespace feedzone::cli
