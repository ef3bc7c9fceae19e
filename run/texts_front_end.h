// The window's run without a window: fields that hold given texts, a report
// name, and the message the run shows kept for the caller; no completion dialog
// and no file list. The command line, the page and the Python module run this way.
#pragma once

#include "model/operating_parameters.h"
#include "run/calculation_run.h"

#include <string>
#include <string_view>

namespace feedzone {

class TextsFrontEnd final : public RunFrontEnd {
public:
    TextsFrontEnd(std::string reportFileName, ParameterTexts texts);

    std::string GetReportFileName() override;
    ParameterTexts GetParameterTexts() override;
    // Keeps the window's text.
    void ShowMessage(std::string_view text) override;
    void ShowCompletionDialog() override;
    void RefreshFileList() override;

    const std::string& LastMessage() const { return m_lastMessage; }

private:
    std::string m_reportFileName;
    ParameterTexts m_texts;
    std::string m_lastMessage;
};

} // namespace feedzone
