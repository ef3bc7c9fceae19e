// Front ends for a calculation run without a window: fixed report name and
// parameter texts in; the recording one turns every message, completion dialog
// and file-list refresh into an event line ("message: ...", "dialog", "refresh").
#pragma once

#include "model/operating_parameters.h"
#include "run/calculation_run.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace feedzone::test {

// Answers with its texts and ignores what the run shows.
class FixedFrontEnd : public RunFrontEnd {
public:
    explicit FixedFrontEnd(std::string reportFileName, ParameterTexts texts = DefaultParameterTexts());

    std::string GetReportFileName() override;
    ParameterTexts GetParameterTexts() override;
    void ShowMessage(std::string_view text) override;
    void ShowCompletionDialog() override;
    void RefreshFileList() override;

    std::string m_reportFileName;
    ParameterTexts m_texts;
};

// The event line of a message.
std::string MessageEvent(std::string_view text);

class RecordingFrontEnd : public FixedFrontEnd {
public:
    using FixedFrontEnd::FixedFrontEnd;

    void ShowMessage(std::string_view text) override;
    void ShowCompletionDialog() override;
    void RefreshFileList() override;

    std::vector<std::string> m_events;
    // Called with each event as it is recorded.
    std::function<void(const std::string&)> m_onEvent;

private:
    void Record(std::string event);
};

} // namespace feedzone::test
