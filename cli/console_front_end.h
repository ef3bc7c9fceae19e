// The report command: the calculation run behind a console front end that takes
// its texts from the command line, writes every message and fault to a stream as
// one line, and turns the run's ending into an exit status.
#pragma once

#include "cli/exit_status.h"
#include "model/operating_parameters.h"
#include "run/calculation_run.h"

#include <ostream>
#include <string>
#include <string_view>

namespace feedzone::cli {

class ConsoleFrontEnd : public RunFrontEnd {
public:
    ConsoleFrontEnd(std::string reportFileName, ParameterTexts texts, std::ostream& messages);

    std::string GetReportFileName() override;
    ParameterTexts GetParameterTexts() override;
    void ShowMessage(std::string_view text) override;
    // A console has no completion dialog and no file list: both do nothing.
    void ShowCompletionDialog() override;
    void RefreshFileList() override;

private:
    std::string m_reportFileName;
    ParameterTexts m_texts;
    std::ostream& m_messages;
};

// One whole run; arithmetic faults and write failures are written as the
// window's fault box would show them.
ExitStatus RunReport(const std::string& reportFileName, const ParameterTexts& texts,
                     char decimalSeparator, std::ostream& messages);

} // namespace feedzone::cli
