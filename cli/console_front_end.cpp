/*
 * Connects the calculation run to a console. The front end hands back the report file name and
 * texts it was given and prints each message as a flushed line. RunReport drives one run, prints
 * the two caught fault kinds as fault-box text, and maps the run's ending to an exit status.
 */
#include "cli/console_front_end.h"

#include "messages/fault_text.h"
#include "model/arithmetic_fault.h"
#include "run/io_fault.h"

#include <utility>

namespace feedzone::cli {

namespace {

// Both file-opening endings share CannotOpen; Success leaves the switch and reaches the final
// return.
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

} // namespace

ConsoleFrontEnd::ConsoleFrontEnd(std::string reportFileName, ParameterTexts texts, std::ostream& messages)
    : m_reportFileName(std::move(reportFileName)), m_texts(std::move(texts)), m_messages(messages)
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

// Flushing after each line keeps messages visible and in order even if the run ends by an
// exception.
void ConsoleFrontEnd::ShowMessage(std::string_view text)
{
    m_messages << text << '\n';
    m_messages.flush();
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
    ConsoleFrontEnd frontEnd(reportFileName, texts, messages);
    RunEnding ending = RunEnding::Success;
    // Only ArithmeticFault and IoFault are caught and turned into endings; any other exception
    // leaves RunReport to its caller.
    try {
        ending = CalculationRun(frontEnd, decimalSeparator);
    } catch (const ArithmeticFault& fault) {
        messages << FaultBoxText(fault) << '\n';
        ending = RunEnding::ArithmeticFault;
    } catch (const IoFault& fault) {
        messages << FaultBoxText(fault) << '\n';
        ending = RunEnding::WriteFailure;
    }
    return StatusOf(ending);
}

} // namespace feedzone::cli
