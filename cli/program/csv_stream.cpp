/*
 * Gathers table text and writes it in pieces; after the first failed write, later text is still
 * cleared but no longer written.
 */
#include "cli/program/csv_stream.h"

namespace feedzone::cli {

CsvStream::CsvStream(TextOutput& output, ProgressLine* progress) : m_output(output), m_progress(progress)
{
    m_text.reserve(kCsvChunkBytes);
}

void CsvStream::Flush()
{
    if (m_text.size() >= kCsvChunkBytes) {
        Write();
    }
}

std::optional<FileFailure> CsvStream::Finish()
{
    Write();
    // A kept write failure wins over whatever finishing the output itself reports.
    return m_failure ? m_failure : m_output.Finish();
}

void CsvStream::Write()
{
    if (m_progress != nullptr && m_output.WritesStandardOutput()) {
        m_progress->Clear();
    }
    if (!m_failure) {
        m_failure = m_output.Write(m_text);
    }
    m_text.clear();
}

} // namespace feedzone::cli
