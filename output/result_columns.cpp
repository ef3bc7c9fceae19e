/*
 * Writes the result columns shared by sweep and batch files into a CsvRecordWriter. There is one
 * header, the fields of an evaluated set, and the empty fields of a set that never reached the
 * model. All three must yield the same count of fields in the same order: per case the angle, Q,
 * the optional mass and the status, then run_status, reason and validity.
 */
#include "output/result_columns.h"

#include "messages/explanation.h"

#include <cmath>
#include <string>

namespace feedzone {

namespace {

std::string CaseColumn(std::string_view stem, std::size_t caseNumber, std::string_view unit)
{
    std::string name(stem);
    // The case number becomes a single digit character, so names such as "phi1_deg" hold only for
    // numbers 1 to 9.
    name += static_cast<char>('0' + caseNumber);
    name += unit;
    return name;
}

} // namespace

void WriteResultHeader(CsvRecordWriter& record, bool withMassOutput)
{
    for (std::size_t caseNumber = 1; caseNumber <= kConveyingCases.size(); ++caseNumber) {
        record.Text(CaseColumn("phi", caseNumber, "_deg"));
        record.Text(CaseColumn("Q", caseNumber, "_cm3_per_s"));
        if (withMassOutput) {
            record.Text(CaseColumn("mass", caseNumber, "_kg_per_h"));
        }
        record.Text(CaseColumn("status", caseNumber, ""));
    }
    record.Text("run_status");
    record.Text("reason");
    record.Text("validity");
}

void WriteResultFields(CsvRecordWriter& record, const Evaluation& outcome, const OperatingParameters& params,
                       const std::optional<RangeViolation>& rangeViolation, bool withMassOutput,
                       std::optional<double> bulkDensity)
{
    for (const CaseOutcome& caseOutcome : outcome.cases) {
        if (caseOutcome.fault) {
            record.Empty();
            record.Empty();
        } else {
            record.Number(Degrees(caseOutcome.result.phi));
            record.Number(caseOutcome.result.Q);
        }
        std::string_view status = CaseStatusText(caseOutcome);
        if (withMassOutput) {
            // The 0.0 is never written; it only fills the value when there is no result or no bulk
            // density.
            const double mass = caseOutcome.fault || !bulkDensity ? 0.0 : MassOutput(caseOutcome.result.Q, *bulkDensity);
            if (caseOutcome.fault || !bulkDensity) {
                record.Empty();
            } else if (!std::isfinite(mass)) {
                record.Empty();
                status = ArithmeticFaultKindName(ArithmeticFaultKind::Overflow);
            } else {
                record.Number(mass);
            }
        }
        record.Text(status);
    }
    record.Text(RunStatusText(outcome.ending));
    record.Text(ExplainEnding(outcome, params));
    if (rangeViolation) {
        record.Text(RangeConditionText(*rangeViolation));
    } else {
        record.Empty();
    }
}

void WriteUnevaluatedFields(CsvRecordWriter& record, bool withMassOutput, std::string_view runStatus,
                            std::string_view reason)
{
    // Each case has an angle, an output and, with mass output, a mass cell, plus its status; with
    // four cases and mass this gives 16 empty fields.
    const std::size_t valueColumns = withMassOutput ? 4 : 3;
    for (std::size_t i = 0; i < kConveyingCases.size() * valueColumns; ++i) {
        record.Empty();
    }
    record.Text(runStatus);
    record.Text(reason);
    // The validity field stays empty, as for a set inside the range.
    record.Empty();
}

} // namespace feedzone
