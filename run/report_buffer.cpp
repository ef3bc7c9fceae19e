/*
 * Keeps the report in a ReportBytes owned by the caller, which must outlive the store. BeginReport
 * replaces the bytes and clears the discarded flag. The appends add the same text the file writer
 * writes, and no stage ever fails to open.
 */
#include "run/report_buffer.h"

#include "run/report_text.h"

namespace feedzone {

ReportBuffer::ReportBuffer(ReportBytes& out, char decimalSeparator) : m_out(out), m_decimalSeparator(decimalSeparator)
{
}

bool ReportBuffer::BeginReport(const OperatingParameters& params)
{
    m_out.bytes = ReportHeaderText(params, m_decimalSeparator);
    m_out.discarded = false;
    return true;
}

bool ReportBuffer::AppendCaseLine(int caseNumber, double output)
{
    m_out.bytes += ReportCaseLineText(caseNumber, output, m_decimalSeparator);
    return true;
}

bool ReportBuffer::AppendNoteBlock()
{
    m_out.bytes += ReportNoteBlockText();
    return true;
}

void ReportBuffer::DiscardReport()
{
    m_out.bytes.clear();
    m_out.discarded = true;
}

ReportStoreMaker ReportIntoMemory(ReportBytes& out)
{
    // The file name and the message sink are not used.
    return [&out](std::string, char decimalSeparator, MessageSink) {
        return std::make_unique<ReportBuffer>(out, decimalSeparator);
    };
}

} // namespace feedzone
