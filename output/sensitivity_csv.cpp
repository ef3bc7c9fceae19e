/*
 * Builds the sensitivity CSV in one string: a header record, then one record per parameter in
 * parameter-table order, not in swing order. Each record gives the parameter's base value and both
 * perturbed values, and per case the elasticity, both outputs and both case statuses. It ends with
 * both run statuses and both validities. A value that does not exist becomes an empty field, so
 * every record keeps the header's field count.
 */
#include "output/sensitivity_csv.h"

#include "analysis/statuses.h"
#include "output/csv.h"
#include "model/number_text.h"
#include "model/parameter_table.h"

#include <optional>
#include <string_view>

namespace feedzone {

namespace {

std::string CaseColumn(std::string_view stem, std::size_t caseIndex, std::string_view side)
{
    // caseIndex counts from 0, so the first case's columns read "elasticity1", "Q1_low" and so on.
    return std::string(stem) + CountText(caseIndex + 1) + std::string(side);
}

// An absent value still takes a field, keeping later columns in place.
void Optional(CsvRecordWriter& record, std::optional<double> value)
{
    if (value) {
        record.Number(*value);
    } else {
        record.Empty();
    }
}

void Validity(CsvRecordWriter& record, const SensitivityPoint& point)
{
    if (point.rangeViolation) {
        record.Text(RangeConditionText(*point.rangeViolation));
    } else {
        record.Empty();
    }
}

} // namespace

std::string SensitivityCsv(const Sensitivity& sensitivity)
{
    std::string out;
    CsvRecordWriter record(out);
    for (const std::string_view column : {"param", "value", "value_low", "value_high"}) {
        record.Text(column);
    }
    for (std::size_t c = 0; c < kConveyingCases.size(); ++c) {
        record.Text(CaseColumn("elasticity", c, ""));
        record.Text(CaseColumn("Q", c, "_low"));
        record.Text(CaseColumn("Q", c, "_high"));
        record.Text(CaseColumn("status", c, "_low"));
        record.Text(CaseColumn("status", c, "_high"));
    }
    for (const std::string_view column : {"run_status_low", "run_status_high", "validity_low", "validity_high"}) {
        record.Text(column);
    }
    record.End();
    // One writer serves every record; End closes each one before the next begins.
    for (std::size_t p = 0; p < kParameterCount; ++p) {
        const ParameterSensitivity& result = sensitivity.parameters[p];
        record.Text(kParameters[p].optionName);
        // The base value is read from the base parameter set through the member pointer stored in
        // the table entry.
        record.Number(sensitivity.base.*kParameters[p].field);
        record.Number(result.low.value);
        record.Number(result.high.value);
        for (std::size_t c = 0; c < kConveyingCases.size(); ++c) {
            Optional(record, result.elasticity[c]);
            Optional(record, CaseOutput(result.low, c));
            Optional(record, CaseOutput(result.high, c));
            // The case statuses come from each side's evaluation for the same case index c.
            record.Text(CaseStatusText(result.low.evaluation.cases[c]));
            record.Text(CaseStatusText(result.high.evaluation.cases[c]));
        }
        record.Text(RunStatusText(result.low.evaluation.ending));
        record.Text(RunStatusText(result.high.evaluation.ending));
        Validity(record, result.low);
        Validity(record, result.high);
        record.End();
    }
    return out;
}

} // namespace feedzone
