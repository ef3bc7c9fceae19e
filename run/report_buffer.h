// The report a run would write, held in memory: the same bytes, stage by stage,
// for front ends that hand the report on instead of writing a file.
#pragma once

#include "run/report_store.h"

#include <string>

namespace feedzone {

// What the report file would hold after the run, and whether a rejected run
// removed it.
struct ReportBytes {
    std::string bytes;
    bool discarded = false;
};

class ReportBuffer final : public ReportStore {
public:
    ReportBuffer(ReportBytes& out, char decimalSeparator);

    bool BeginReport(const OperatingParameters& params) override;
    bool AppendCaseLine(int caseNumber, double output) override;
    bool AppendNoteBlock() override;
    const ReportOpenFailure& LastOpenFailure() const override { return m_noFailure; }
    void DiscardReport() override;

private:
    ReportBytes& m_out;
    char m_decimalSeparator;
    ReportOpenFailure m_noFailure;
};

// Makes stores that write into out, whatever the report's name.
ReportStoreMaker ReportIntoMemory(ReportBytes& out);

} // namespace feedzone
