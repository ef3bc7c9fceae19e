#include "report_file/report_writer.h"

#include "report_file/report_file.h"
#include "run/report_text.h"

#include <optional>
#include <utility>
#include <variant>

#include <unistd.h>

namespace feedzone {

ReportWriter::ReportWriter(std::string fileName, char decimalSeparator, MessageSink showMessage)
    : m_fileName(std::move(fileName)), m_decimalSeparator(decimalSeparator),
      m_showMessage(std::move(showMessage))
{
}

bool ReportWriter::BeginReport(const OperatingParameters& params)
{
    // The file is emptied only once it is known to be ours to write: a file that
    // cannot be locked, is read-only or is no regular file stays as it was.
    m_written.reset();
    std::optional<ReportFile> file = OpenForStage(OpenMode::CreateOrEmpty);
    if (!file) {
        return false;
    }
    m_written = WrittenFile{ResolvedPath(m_fileName), file->Device(), file->Inode()};
    file->Truncate();
    file->Write(ReportHeaderText(params, m_decimalSeparator));
    file->Close();
    return true;
}

bool ReportWriter::AppendCaseLine(int caseNumber, double output)
{
    return AppendToReport(ReportCaseLineText(caseNumber, output, m_decimalSeparator));
}

bool ReportWriter::AppendNoteBlock()
{
    return AppendToReport(ReportNoteBlockText());
}

std::optional<ReportFile> ReportWriter::OpenForStage(OpenMode mode)
{
    OpenedReportFile opened = ReportFile::Open(m_fileName, mode);
    if (const ReportOpenFailure* failure = std::get_if<ReportOpenFailure>(&opened)) {
        m_openFailure = *failure;
        m_showMessage(kFileCannotOpenMessage);
        return std::nullopt;
    }
    return std::move(std::get<ReportFile>(opened));
}

// Appends to an existing report file; a missing file is an open failure, never created.
bool ReportWriter::AppendToReport(std::string_view text)
{
    std::optional<ReportFile> file = OpenForStage(OpenMode::AppendExisting);
    if (!file) {
        return false;
    }
    file->Write(text);
    file->Close();
    return true;
}

void ReportWriter::DiscardReport()
{
    if (!m_written) {
        return;
    }
    // The file first, while it still stands where the name led: once it is gone,
    // another file could take its place and its number.
    if (!m_written->resolvedPath.empty()) {
        RemoveIfSameFile(m_written->resolvedPath, m_written->device, m_written->inode);
    }
    ::unlink(m_fileName.c_str());
    m_written.reset();
}

std::unique_ptr<ReportStore> MakeReportWriter(std::string fileName, char decimalSeparator, MessageSink showMessage)
{
    return std::make_unique<ReportWriter>(std::move(fileName), decimalSeparator, std::move(showMessage));
}

RunOutcome CalculationRun(RunFrontEnd& frontEnd, char decimalSeparator)
{
    return CalculationRun(frontEnd, decimalSeparator, MakeReportWriter);
}

} // namespace feedzone
