#include "cli/console_front_end.h"

#include "model/arithmetic_fault.h"
#include "model/fault.h"
#include "run/io_fault.h"
#include "run/result_report.h"

#include <array>
#include <utility>

namespace feedzone::cli {

namespace {

struct MessageEnding {
    std::string_view message;
    ExitStatus ending;
};

constexpr std::array<MessageEnding, 3> kMessageEndings{{
    {kInputNotProperMessage, ExitStatus::InputRejected},
    {kFileCannotOpenMessage, ExitStatus::CannotOpen},
    {kPressureRatioTooHighMessage, ExitStatus::Case1Negative},
}};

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

void ConsoleFrontEnd::ShowMessage(std::string_view text)
{
    m_messages << text << '\n';
    m_messages.flush();
    for (const MessageEnding& entry : kMessageEndings) {
        if (text == entry.message) {
            m_ending = entry.ending;
        }
    }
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
    try {
        CalculationRun(frontEnd, decimalSeparator);
    } catch (const ArithmeticFault& fault) {
        messages << FaultBoxText(fault.what()) << '\n';
        return ExitStatus::ArithmeticFault;
    } catch (const IoFault& fault) {
        messages << FaultBoxText(fault.what()) << '\n';
        return ExitStatus::WriteFailure;
    }
    return frontEnd.Ending();
}

} // namespace feedzone::cli
