/*
 * Writes a sweep as CSV into the caller's text. The constructor writes the header record, and each
 * Append writes one record per point, both through CsvRecordWriter. WriteResultHeader and
 * WriteResultFields supply the result columns; they match in count and order because both get the
 * flag taken from the stored m_bulkDensity. An optional spread adds a completed count and three
 * percentiles per batch case. The record lines up with the header only if the constructor asked
 * for spread columns and every Append passes a spread.
 */
#include "cli/output/sweep_csv.h"

#include "cli/output/csv.h"
#include "cli/output/result_columns.h"
#include "model/number_text.h"
#include "model/parameter_table.h"

#include <string>
#include <string_view>

namespace feedzone::cli {

namespace {

// About what one record takes with the full seventeen significant digits.
constexpr std::size_t kSweepCsvBytesPerPoint = 200;

} // namespace

SweepCsvWriter::SweepCsvWriter(std::string& out, std::size_t parameter, std::optional<double> bulkDensity,
                               bool withSpread)
    : m_out(out), m_bulkDensity(bulkDensity)
{
    CsvRecordWriter record(m_out);
    record.Text(kParameters[parameter].optionName);
    WriteResultHeader(record, m_bulkDensity.has_value());
    if (withSpread) {
        record.Text("completed");
        for (std::size_t c = 1; c <= kBatchCases; ++c) {
            for (const std::string_view percentile : {"_p5", "_p50", "_p95"}) {
                // Builds names such as Q1_p5_cm3_per_s: the case number prefixed with Q, then the
                // percentile, then the unit.
                std::string name = CountText(c);
                name.insert(0, 1, 'Q');
                name += percentile;
                name += "_cm3_per_s";
                record.Text(name);
            }
        }
    }
    record.End();
}

void SweepCsvWriter::Append(const SweepPoint& point, const UncertaintyResult* spread)
{
    CsvRecordWriter record(m_out);
    record.Number(point.value);
    WriteResultFields(record, point.outcome, point.params, point.rangeViolation, m_bulkDensity.has_value(),
                      m_bulkDensity);
    if (spread != nullptr) {
        record.Number(static_cast<double>(spread->completed));
        for (const SampleSummary& summary : spread->cases) {
            for (const double value : {summary.p5, summary.p50, summary.p95}) {
                // A case with no samples gets empty fields instead of its three percentiles, so
                // the column count stays the same.
                if (summary.count > 0) {
                    record.Number(value);
                } else {
                    record.Empty();
                }
            }
        }
    }
    record.End();
}

void AppendSweepCsv(std::string& out, std::size_t parameter, const std::vector<SweepPoint>& points,
                    std::optional<double> bulkDensity)
{
    // Reserves room for the header plus every point at the estimated size per record. An
    // underestimate only costs extra growth of the string.
    out.reserve(out.size() + (points.size() + 1) * kSweepCsvBytesPerPoint);
    SweepCsvWriter writer(out, parameter, bulkDensity);
    for (const SweepPoint& point : points) {
        writer.Append(point);
    }
}

} // namespace feedzone::cli
