// One calculation run, from the report name and the ten parameter texts to the
// finished report, against whatever front end supplies them and whatever store
// keeps the report. The run returns how it ended with everything a front end
// needs to tell it: the text that did not read, why the report did not open,
// the evaluation with its fault kind and step, the error number of a write.
#pragma once

#include "model/operating_parameters.h"
#include "run/evaluation.h"
#include "run/report_open_failure.h"
#include "run/report_store.h"
#include "run/run_ending.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace feedzone {

inline constexpr std::string_view kInputNotProperMessage =
    "Input data is not proper, change and try again!";
inline constexpr std::string_view kPressureRatioTooHighMessage =
    "Pressure ratio is too high, change value and try again!";

inline constexpr std::string_view kFileCannotOpenMessage = "File can not open!";

inline constexpr std::size_t kMaxReportFileNameBytes = 255;

class RunFrontEnd {
public:
    virtual ~RunFrontEnd() = default;

    virtual std::string GetReportFileName() = 0;
    virtual ParameterTexts GetParameterTexts() = 0;
    virtual void ShowMessage(std::string_view text) = 0;
    virtual void ShowCompletionDialog() = 0;
    virtual void RefreshFileList() = 0;
};

// The first kMaxReportFileNameBytes bytes of a UTF-8 name, cut back so that no
// character is split.
std::string CutReportFileName(std::string_view name);

struct RunOutcome {
    RunEnding ending = RunEnding::Success;
    std::size_t failedText = 0;            // InvalidParameterText: the index of the text that did not read
    ReportOpenFailure openFailure;         // HeaderCannotOpen and LaterStageCannotOpen
    int writeErrorNumber = 0;              // WriteFailure: the operating system's error number
    std::optional<OperatingParameters> params; // once the texts have read
    std::optional<Evaluation> evaluation;  // once the model ran: the fault kind and step, the outputs
};

// Every ending comes back as a value; an IoFault of the store becomes WriteFailure.
RunOutcome CalculationRun(RunFrontEnd& frontEnd, char decimalSeparator, const ReportStoreMaker& makeStore);

} // namespace feedzone
