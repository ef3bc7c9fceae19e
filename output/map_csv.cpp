/*
 * Writes an operating map as CSV into the caller's string. The constructor writes the header at
 * once: the axes' option names, then the shared result header. Each Append adds one record per
 * parameter set of a chunk. Records land in the order the chunks arrive.
 */
#include "output/map_csv.h"

#include "output/csv.h"
#include "output/result_columns.h"
#include "model/parameter_table.h"

namespace feedzone {

MapCsvWriter::MapCsvWriter(std::string& out, const MapRequest& request, std::optional<double> bulkDensity)
    : m_out(out), m_bulkDensity(bulkDensity)
{
    CsvRecordWriter record(m_out);
    for (const MapAxis& axis : request.axes) {
        record.Text(kParameters[axis.parameter].optionName);
    }
    WriteResultHeader(record, m_bulkDensity.has_value());
    record.End();
}

void MapCsvWriter::Append(const MapChunk& chunk)
{
    for (std::size_t set = 0; set < chunk.Sets(); ++set) {
        CsvRecordWriter record(m_out);
        // The set index splits into a row and a column of the chunk: with 3 columns, set 7 is row
        // 2, column 1, so the second axis changes fastest.
        record.Number(chunk.RowValue(set / chunk.Columns()));
        record.Number(chunk.ColumnValue(set % chunk.Columns()));
        WriteResultFields(record, chunk.EvaluationAt(set), chunk.ParametersAt(set), chunk.RangeViolationAt(set),
                          m_bulkDensity.has_value(), m_bulkDensity);
        record.End();
    }
}

} // namespace feedzone
