/*
 * Front ends for a run without a window. FixedFrontEnd answers with the name and texts it was
 * built with and drops every display call, while RecordingFrontEnd turns each display call into an
 * event line.
 */
#include "tests/support/front_ends.h"

#include <utility>

namespace feedzone::test {

FixedFrontEnd::FixedFrontEnd(std::string reportFileName, ParameterTexts texts)
    : m_reportFileName(std::move(reportFileName)), m_texts(std::move(texts))
{
}

std::string FixedFrontEnd::GetReportFileName()
{
    return m_reportFileName;
}

ParameterTexts FixedFrontEnd::GetParameterTexts()
{
    return m_texts;
}

void FixedFrontEnd::ShowMessage(std::string_view) {}

void FixedFrontEnd::ShowCompletionDialog() {}

void FixedFrontEnd::RefreshFileList() {}

std::string MessageEvent(std::string_view text)
{
    return "message: " + std::string(text);
}

void RecordingFrontEnd::ShowMessage(std::string_view text)
{
    Record(MessageEvent(text));
}

void RecordingFrontEnd::ShowCompletionDialog()
{
    Record("dialog");
}

void RecordingFrontEnd::RefreshFileList()
{
    Record("refresh");
}

void RecordingFrontEnd::Record(std::string event)
{
    m_events.push_back(std::move(event));
    // The hook runs after the event is stored, so it already sees it in m_events; an empty hook is
    // skipped.
    if (m_onEvent) {
        m_onEvent(m_events.back());
    }
}

} // namespace feedzone::test
