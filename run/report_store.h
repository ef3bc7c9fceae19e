// Where a calculation run puts its report, stage by stage: the header with the
// parameters, one line per case, the note block, and the removal of a rejected
// report. The report file is one store; a text in memory is another.
#pragma once

#include "model/operating_parameters.h"
#include "run/report_open_failure.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace feedzone {

class ReportStore {
public:
    virtual ~ReportStore() = default;

    // Each returns false after showing kFileCannotOpenMessage when the report
    // cannot be opened for the stage; a failure after the open throws IoFault.
    virtual bool BeginReport(const OperatingParameters& params) = 0;
    virtual bool AppendCaseLine(int caseNumber, double output) = 0;
    virtual bool AppendNoteBlock() = 0;

    // Why the last stage that returned false could not open the report.
    virtual const ReportOpenFailure& LastOpenFailure() const = 0;

    // Removes what the last successful BeginReport wrote.
    virtual void DiscardReport() = 0;
};

using MessageSink = std::function<void(std::string_view)>;

// Makes the store for one run from the report's name, the decimal separator
// and where the store shows its messages.
using ReportStoreMaker =
    std::function<std::unique_ptr<ReportStore>(std::string fileName, char decimalSeparator, MessageSink showMessage)>;

} // namespace feedzone
