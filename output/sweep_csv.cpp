/*
 * Writes a sweep as CSV text appended to a caller-owned string, which must outlive the writer. The
 * constructor writes the header once and each Append writes one record. The header's columns
 * depend on the bulk density and on withSpread, and each record's columns depend on the bulk
 * density and on whether a spread is passed, so a spread should be passed only to a writer built
 * withSpread. AppendSweepCsv reserves room, then runs a writer without spread columns over every
 * point.
 */
#include "output/sweep_csv.h"

#include "analysis/derived_quantities.h"
#include "output/csv.h"
#include "output/result_columns.h"
#include "model/number_text.h"
#include "model/parameter_table.h"

#include <array>
#include <string>
#include <string_view>

namespace feedzone {

namespace {

// About what one record takes with the full seventeen significant digits.
constexpr std::size_t kSweepCsvBytesPerPoint = 200;

// P5, P50 and P95 of each case: Q1_p5_cm3_per_s, Q1_p50_cm3_per_s, ...
void WriteSpreadHeader(CsvRecordWriter& record, std::string_view quantity, std::string_view unit)
{
    // Cases are numbered from 1, and each case gets three columns in the order p5, p50, p95, the
    // same order WriteSpreadFields writes them in.
    for (std::size_t c = 1; c <= kBatchCases; ++c) {
        for (const std::string_view percentile : {"_p5", "_p50", "_p95"}) {
            std::string name(quantity);
            name += CountText(c);
            name += percentile;
            name += unit;
            record.Text(name);
        }
    }
}

// The percentiles of Q, or with a bulk density those of the mass output (the
// mass output grows with Q, so its percentiles are those of Q converted);
// empty where no sample completed.
void WriteSpreadFields(CsvRecordWriter& record, const std::array<SampleSummary, kBatchCases>& cases,
                       std::optional<double> bulkDensity)
{
    for (const SampleSummary& summary : cases) {
        for (const double value : {summary.p5, summary.p50, summary.p95}) {
            // A case with no completed sample leaves all three of its fields empty, whatever its
            // percentile fields hold.
            if (summary.count == 0) {
                record.Empty();
            } else if (bulkDensity) {
                record.Number(MassOutput(value, *bulkDensity));
            } else {
                record.Number(value);
            }
        }
    }
}

} // namespace

SweepCsvWriter::SweepCsvWriter(std::string& out, std::size_t parameter, std::optional<double> bulkDensity,
                               bool withSpread)
    : m_out(out), m_bulkDensity(bulkDensity)
{
    CsvRecordWriter record(m_out);
    // The parameter index selects the entry of kParameters, so it must lie within that table.
    record.Text(kParameters[parameter].optionName);
    // Append passes the same bulk-density flag, which keeps the result columns of every record
    // under this header.
    WriteResultHeader(record, m_bulkDensity.has_value());
    if (withSpread) {
        record.Text("completed");
        WriteSpreadHeader(record, "Q", "_cm3_per_s");
        if (m_bulkDensity) {
            WriteSpreadHeader(record, "mass", "_kg_per_h");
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
    // Without a spread the record stops after the result columns, so it lines up only with a
    // header built without withSpread.
    if (spread != nullptr) {
        record.Number(static_cast<double>(spread->completed));
        // The Q block comes first, in cm3/s, with nullopt so nothing is converted. The mass block
        // follows, matching the header's order.
        WriteSpreadFields(record, spread->cases, std::nullopt);
        if (m_bulkDensity) {
            WriteSpreadFields(record, spread->cases, m_bulkDensity);
        }
    }
    record.End();
}

void AppendSweepCsv(std::string& out, std::size_t parameter, const std::vector<SweepPoint>& points,
                    std::optional<double> bulkDensity)
{
    // The +1 is room for the header. For example, 10 points on an empty string reserve 11 × 200 =
    // 2200 bytes. Longer records just grow the string.
    out.reserve(out.size() + (points.size() + 1) * kSweepCsvBytesPerPoint);
    // withSpread defaults to false here, which matches the Append calls below that pass no spread.
    SweepCsvWriter writer(out, parameter, bulkDensity);
    for (const SweepPoint& point : points) {
        writer.Append(point);
    }
}

} // namespace feedzone
