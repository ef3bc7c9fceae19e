// One calculation run, from the report name and the ten parameter texts to the
// finished report, against whatever front end supplies them. The run returns how
// it ended, and why the report file did not open where it did not; arithmetic
// faults and write failures (Fault) leave it instead and are reported by the caller.
#pragma once

#include "model/operating_parameters.h"
#include "run/run_ending.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace feedzone {

inline constexpr std::string_view kInputNotProperMessage =
    "Input data is not proper, change and try again!";
inline constexpr std::string_view kPressureRatioTooHighMessage =
    "Pressure ratio is too high, change value and try again!";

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

// Returns every ending but RunEnding::ArithmeticFault and RunEnding::WriteFailure,
// which leave the run as ArithmeticFault and IoFault.
RunOutcome CalculationRun(RunFrontEnd& frontEnd, char decimalSeparator);

} // namespace feedzone
