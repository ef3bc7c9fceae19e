// The result report's stages: ReportWriter takes the parameters and the case
// outputs of a run and writes them stage by stage into the report file (opened
// and closed inside each stage), tells why a stage could not open it, and removes
// what it wrote when a run is rejected.
#pragma once

#include "model/operating_parameters.h"
#include "report_file/report_file.h"
#include "run/calculation_run.h"
#include "run/report_open_failure.h"
#include "run/report_store.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace feedzone {

class ReportWriter final : public ReportStore {
public:
    ReportWriter(std::string fileName, char decimalSeparator, MessageSink showMessage);

    // Each returns false after showing kFileCannotOpenMessage when the file cannot
    // be opened; a failure after the open throws IoFault.
    bool BeginReport(const OperatingParameters& params) override;
    bool AppendCaseLine(int caseNumber, double output) override;
    bool AppendNoteBlock() override;

    // Why the last stage that returned false could not open the file.
    const ReportOpenFailure& LastOpenFailure() const override { return m_openFailure; }

    // Removes the report name and the file that the last successful BeginReport
    // wrote, where the name led (through links, too) if it is still that file; a
    // file the writer did not write is never removed. Failures are ignored.
    void DiscardReport() override;

private:
    // The file for one stage; when it cannot be opened, the reason is kept and
    // kFileCannotOpenMessage shown.
    std::optional<ReportFile> OpenForStage(OpenMode mode);
    bool AppendToReport(std::string_view text);

    // The file BeginReport wrote: the path its name resolved to and which file it was.
    struct WrittenFile {
        std::string resolvedPath;
        dev_t device = 0;
        ino_t inode = 0;
    };

    std::string m_fileName;
    char m_decimalSeparator;
    MessageSink m_showMessage;
    std::optional<WrittenFile> m_written;
    ReportOpenFailure m_openFailure;
};

// The report file writer as a run's store.
std::unique_ptr<ReportStore> MakeReportWriter(std::string fileName, char decimalSeparator, MessageSink showMessage);

// A calculation run that writes its report into the named file, as the window's does.
RunOutcome CalculationRun(RunFrontEnd& frontEnd, char decimalSeparator);

} // namespace feedzone
