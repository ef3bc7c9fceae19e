/*
 * Streams an uncertainty run's samples as CSV appended to a caller-owned string, which must
 * outlive the writer. The constructor writes the header from the request's varied parameters and
 * the bulk density. Each Append then writes one record for every sample in a chunk, in the
 * header's column order. For that reason the chunks must come from the same request, with the
 * drawn columns in the same table order.
 */
#include "output/uncertainty_csv.h"

#include "analysis/derived_quantities.h"
#include "analysis/statuses.h"
#include "output/csv.h"
#include "model/parameter_table.h"

#include <array>
#include <cmath>
#include <string_view>

namespace feedzone {

namespace {

// This is indexed by each sample's stored fate, so the order must follow the numbering of those
// fate values.
constexpr std::array<std::string_view, 4> kFateNames{"completed", "faulted", "rejected", "invalid"};

std::string CaseColumn(std::string_view stem, std::size_t caseNumber, std::string_view unit)
{
    // Adding the case number to '0' gives a single digit, so names come out right only for case
    // numbers up to 9. For example, ("Q", 1, "_cm3_per_s") gives Q1_cm3_per_s.
    return std::string(stem) + static_cast<char>('0' + caseNumber) + std::string(unit);
}

RunStatus StatusOf(const UncertaintyChunk& chunk, std::size_t k)
{
    // Only a fault needs its fault kind and stage. The stored fault byte is one above the
    // ArithmeticFaultKind value, so a stored 1 means the first kind.
    const auto kind = static_cast<ModelEndingKind>(chunk.endingKind[k]);
    if (kind != ModelEndingKind::Fault) {
        return RunStatus(kind);
    }
    return RunStatus(kind, static_cast<ArithmeticFaultKind>(chunk.endingFault[k] - 1), chunk.endingStage[k]);
}

void WriteNumber(CsvRecordWriter& record, double value)
{
    // A non-finite value, NaN or an infinity, is written as an empty field rather than as number
    // text.
    if (std::isfinite(value)) {
        record.Number(value);
    } else {
        record.Empty();
    }
}

} // namespace

UncertaintyCsvWriter::UncertaintyCsvWriter(std::string& out, const UncertaintyRequest& request,
                                           std::optional<double> bulkDensity)
    : m_out(out), m_bulkDensity(bulkDensity)
{
    CsvRecordWriter record(m_out);
    record.Text("sample");
    for (const VariedParameter& varied : VariedInTableOrder(request)) {
        record.Text(kParameters[varied.parameter].optionName);
    }
    for (std::size_t c = 1; c <= kBatchCases; ++c) {
        record.Text(CaseColumn("Q", c, "_cm3_per_s"));
    }
    if (m_bulkDensity) {
        for (std::size_t c = 1; c <= kBatchCases; ++c) {
            record.Text(CaseColumn("mass", c, "_kg_per_h"));
        }
    }
    record.Text("run_status");
    record.Text("validity");
    record.Text("counted_as");
    record.End();
}

void UncertaintyCsvWriter::Append(const UncertaintyChunk& chunk)
{
    for (std::size_t k = 0; k < chunk.count; ++k) {
        CsvRecordWriter record(m_out);
        // chunk.first offsets k, so sample indices keep counting across chunks instead of
        // restarting at 0 in each one.
        record.Number(static_cast<double>(chunk.first + k));
        for (const auto& column : chunk.drawn) {
            record.Number(column[k]);
        }
        // Each sample's Q values lie together, kBatchCases per sample. Sample k starts at k ×
        // kBatchCases, so with four cases sample 2 takes elements 8 to 11.
        const auto Q = chunk.Q.subspan(k * kBatchCases, kBatchCases);
        for (const double value : Q) {
            WriteNumber(record, value);
        }
        if (m_bulkDensity) {
            for (const double value : Q) {
                // The converted value goes through the same finiteness check, so a non-finite
                // result also leaves its field empty.
                WriteNumber(record, MassOutput(value, *m_bulkDensity));
            }
        }
        record.Text(RunStatusText(StatusOf(chunk, k)));
        const auto violation = RangeViolationOfCode(chunk.validity[k]);
        // A code with no violation gives an empty field.
        record.Text(violation ? RangeConditionText(*violation) : std::string_view());
        record.Text(kFateNames[static_cast<std::size_t>(chunk.fate[k])]);
        record.End();
    }
}

} // namespace feedzone
