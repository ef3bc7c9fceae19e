// The page as the calculation run's front end: it hands over the values it has
// read, each as the shortest text that reads back to it with ".", keeps the
// window's message for the ending, and has no dialog or file list to update.
#pragma once

#include "model/operating_parameters.h"
#include "run/calculation_run.h"
#include "run/report_buffer.h"

#include <string>
#include <string_view>

namespace feedzone::web {

class PageFrontEnd final : public RunFrontEnd {
public:
    explicit PageFrontEnd(const OperatingParameters& params);

    std::string GetReportFileName() override;
    ParameterTexts GetParameterTexts() override;
    void ShowMessage(std::string_view text) override;
    void ShowCompletionDialog() override;
    void RefreshFileList() override;

    const std::string& LastMessage() const { return m_lastMessage; }

private:
    ParameterTexts m_texts;
    std::string m_lastMessage;
};

// The report the window writes for params, its bytes in memory, and how the run ended.
struct PageRun {
    RunOutcome outcome;
    ReportBytes report;
    std::string windowMessage; // the message box or fault box text; empty for a run that completes
};

PageRun RunForPage(const OperatingParameters& params);

} // namespace feedzone::web
