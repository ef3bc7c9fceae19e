#include "cli/output/sweep_csv.h"

#include "cli/output/csv.h"
#include "cli/output/result_columns.h"
#include "model/parameter_table.h"

namespace feedzone::cli {

namespace {

// About what one record takes with the full seventeen significant digits.
constexpr std::size_t kSweepCsvBytesPerPoint = 200;

} // namespace

SweepCsvWriter::SweepCsvWriter(std::string& out, std::size_t parameter, std::optional<double> bulkDensity)
    : m_out(out), m_bulkDensity(bulkDensity)
{
    CsvRecordWriter record(m_out);
    record.Text(kParameters[parameter].optionName);
    WriteResultHeader(record, m_bulkDensity.has_value());
    record.End();
}

void SweepCsvWriter::Append(const SweepPoint& point)
{
    CsvRecordWriter record(m_out);
    record.Number(point.value);
    WriteResultFields(record, point.outcome, point.params, point.rangeViolation, m_bulkDensity.has_value(),
                      m_bulkDensity);
    record.End();
}

void AppendSweepCsv(std::string& out, std::size_t parameter, const std::vector<SweepPoint>& points,
                    std::optional<double> bulkDensity)
{
    out.reserve(out.size() + (points.size() + 1) * kSweepCsvBytesPerPoint);
    SweepCsvWriter writer(out, parameter, bulkDensity);
    for (const SweepPoint& point : points) {
        writer.Append(point);
    }
}

} // namespace feedzone::cli
