/*
 * Hands the run copies of the report name and parameter texts given at construction, keeps only
 * the latest message shown, and ignores the dialog and file-list requests.
 */
#include "run/texts_front_end.h"

#include <utility>

namespace feedzone {

TextsFrontEnd::TextsFrontEnd(std::string reportFileName, ParameterTexts texts)
    : m_reportFileName(std::move(reportFileName)), m_texts(std::move(texts))
{
}

std::string TextsFrontEnd::GetReportFileName()
{
    return m_reportFileName;
}

ParameterTexts TextsFrontEnd::GetParameterTexts()
{
    return m_texts;
}

void TextsFrontEnd::ShowMessage(std::string_view text)
{
    m_lastMessage = std::string(text);
}

void TextsFrontEnd::ShowCompletionDialog()
{
}

void TextsFrontEnd::RefreshFileList()
{
}

} // namespace feedzone
