/*
 * Runs the model over the rows of a CSV file. BatchRun reads the header when it is built and maps
 * each column to a parameter, the bulk density or pass-through. A duplicate, ';'-joined or
 * unusable header throws BatchHeaderError. WriteHeader writes the output header, and each
 * WriteNextRow call turns one record into a BatchRow, which echoes its inputs and then either
 * evaluates them or writes why it could not; rows whose status is not ok are counted. Output
 * columns have a fixed order: parameters in table order, then bulk density, pass-through columns
 * and results. WriteOutputHeader and BatchRow::Write must keep this same order.
 */
#include "cli/program/batch.h"

#include "analysis/physical_range.h"
#include "output/csv.h"
#include "output/result_columns.h"
#include "cli/program/parameter_options.h"
#include "messages/explanation.h"
#include "messages/quoted_text.h"
#include "model/number_text.h"
#include "model/operating_parameters.h"
#include "run/evaluation.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace feedzone::cli {

namespace {

constexpr char kCsvDecimalSeparator = '.';

using BatchColumns = BatchRun::Columns;

std::string_view TrimBlanks(std::string_view text)
{
    // Only spaces are trimmed, and a field of nothing but spaces becomes empty.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void Claim(std::optional<std::size_t>& slot, std::size_t column, std::string_view name)
{
    // A second column naming the same parameter or the bulk density would make the header
    // ambiguous, so it is rejected.
    if (slot) {
        throw BatchHeaderError("column " + QuotedText(name) + " appears twice in the header");
    }
    slot = column;
}

bool IsKnownColumn(std::string_view name)
{
    return name == kBulkDensityColumn || FindParameter(name).has_value();
}

// A header written with ';' between its names reads as one column, which would
// pass through while every row took the default parameters.
bool JoinsNamesWithSemicolons(std::string_view name)
{
    if (name.find(';') == std::string_view::npos) {
        return false;
    }
    // Splits the name at each ';' and trims each piece; the last piece runs to the end of the name
    // because end is npos there. The name counts as joined if any single piece is a known name.
    for (std::size_t start = 0;;) {
        const std::size_t end = name.find(';', start);
        if (IsKnownColumn(TrimBlanks(name.substr(start, end - start)))) {
            return true;
        }
        if (end == std::string_view::npos) {
            return false;
        }
        start = end + 1;
    }
}

std::string KnownColumnNames()
{
    std::string names;
    for (const ParameterDescription& parameter : kParameters) {
        names += std::string(parameter.optionName) + ", ";
    }
    // Lists every parameter's option name in table order, followed by the bulk-density column.
    return names + "a long name or " + std::string(kBulkDensityColumn);
}

BatchColumns ReadHeader(const std::optional<CsvRecord>& read)
{
    if (!read) {
        throw BatchHeaderError("no header row");
    }
    const CsvRecord& header = *read;
    if (header.fault) {
        throw BatchHeaderError("header row: " + *header.fault);
    }
    BatchColumns columns;
    // The field count that every row must match.
    columns.count = header.fields.size();
    for (std::size_t column = 0; column < header.fields.size(); ++column) {
        const std::string_view name = TrimBlanks(header.fields[column]);
        if (name == kBulkDensityColumn) {
            Claim(columns.bulkDensity, column, name);
        } else if (const auto parameter = FindParameter(name)) {
            Claim(columns.parameter[*parameter], column, kParameters[*parameter].optionName);
        } else if (JoinsNamesWithSemicolons(name)) {
            std::string separated(name);
            std::replace(separated.begin(), separated.end(), ';', ',');
            throw BatchHeaderError("column " + QuotedText(name) + " of the header joins names with ';': the column " +
                                   "separator is ',', as in '" + separated + "'");
        } else {
            columns.passedThrough.push_back(column);
            // Keeps the untrimmed header text, so the output header repeats it unchanged.
            columns.passedThroughNames.push_back(header.fields[column]);
        }
    }
    // This also holds for a header with no fields, where both counts are 0.
    if (columns.passedThrough.size() == columns.count) {
        throw BatchHeaderError("no column of the header names a parameter or the bulk density: name one " +
                               KnownColumnNames());
    }
    return columns;
}

void WriteOutputHeader(std::string& out, const BatchColumns& columns)
{
    CsvRecordWriter record(out);
    // Every parameter is written, in table order, whether or not the input names it; a parameter
    // the input does not name is echoed with its default text in each row.
    for (const ParameterDescription& option : kParameters) {
        record.Text(option.optionName);
    }
    if (columns.bulkDensity) {
        record.Text(kBulkDensityColumn);
    }
    for (const std::string& name : columns.passedThroughNames) {
        record.Text(name);
    }
    WriteResultHeader(record, columns.bulkDensity.has_value());
    record.End();
}


// Why a row does not reach the model: its run status and the reason in words.
struct RowFault {
    std::string status;
    std::string reason;
};

// The fault of a row that cannot reach the model, or nothing.
std::optional<RowFault> StructureFault(const CsvRecord& row, const BatchColumns& columns)
{
    if (row.fault) {
        return RowFault{"malformed row: " + *row.fault,
                        "the row is not well-formed CSV (" + *row.fault + "); quote a field that holds a quote"};
    }
    if (row.fields.size() != columns.count) {
        const std::string fields = CountText(row.fields.size());
        const std::string header = CountText(columns.count);
        return RowFault{"malformed row: " + fields + " fields, header has " + header,
                        "the row has " + fields + " fields where the header has " + header +
                            "; give the row one field per column"};
    }
    return std::nullopt;
}

// A named column that the row is too short to hold gives empty text, not the fallback. Only a
// column missing from the header takes the fallback: the parameter's default text, or empty text
// for the bulk density.
std::string Cell(const CsvRecord& row, std::optional<std::size_t> column, std::string_view fallback)
{
    if (column && *column < row.fields.size()) {
        return row.fields[*column];
    }
    return std::string(column ? std::string_view{} : fallback);
}

class BatchRow {
public:
    BatchRow(const CsvRecord& row, const BatchColumns& columns) : m_columns(columns)
    {
        // The texts are collected before the structure check, so a malformed row still echoes
        // whatever fields it has.
        for (std::size_t i = 0; i < kParameterCount; ++i) {
            m_texts[i] = Cell(row, columns.parameter[i], kParameters[i].defaultText);
        }
        m_bulkDensityText = Cell(row, columns.bulkDensity, {});
        for (const std::size_t column : columns.passedThrough) {
            m_passedThrough.push_back(Cell(row, column, {}));
        }
        // Set here for the row's structure; ReadValues may set it later for a value that does not
        // parse.
        m_fault = StructureFault(row, columns);
    }

    // Writes the row and returns whether its run status is "ok".
    bool Write(std::string& out)
    {
        CsvRecordWriter record(out);
        for (const std::string& text : m_texts) {
            record.Text(text);
        }
        if (m_columns.bulkDensity) {
            record.Text(m_bulkDensityText);
        }
        for (const std::string& text : m_passedThrough) {
            record.Text(text);
        }
        // ReadValues runs only for a well-formed row and sets m_fault when it fails, so the branch
        // below always has a fault to report.
        const std::optional<OperatingParameters> params = m_fault ? std::nullopt : ReadValues();
        const bool withMass = m_columns.bulkDensity.has_value();
        if (!params) {
            WriteUnevaluatedFields(record, withMass, m_fault->status, m_fault->reason);
            record.End();
            return false;
        }
        const Evaluation outcome = EvaluateParameterSet(*params);
        // An evaluated row counts as ok only by the model's ending, even when a physical-range
        // violation is reported.
        WriteResultFields(record, outcome, *params, FirstRangeViolation(*params, outcome), withMass, m_bulkDensity);
        record.End();
        return outcome.ending.kind == ModelEndingKind::Ok;
    }

private:
    // Reads the parameters in field order and the bulk density; on the first
    // failure sets the fault naming the column and returns nothing.
    std::optional<OperatingParameters> ReadValues()
    {
        // The parameters are parsed with '.' as decimal separator; failedText is the index of the
        // first text that does not parse.
        const ParameterReading reading = ReadParameterTexts(m_texts, kCsvDecimalSeparator);
        if (!reading.params) {
            const std::string column(kParameters[reading.failedText].optionName);
            m_fault = RowFault{"input rejected: column " + column,
                               "column " + column + ": " +
                                   NotADecimalNumber(m_texts[reading.failedText], kCsvDecimalSeparator)};
            return std::nullopt;
        }
        // An empty bulk-density field, or no such column at all, leaves m_bulkDensity empty, and
        // the row still runs.
        if (!m_bulkDensityText.empty()) {
            m_bulkDensity = ReadDecimalNumber(m_bulkDensityText, kCsvDecimalSeparator);
            // The negated comparison rejects NaN as well as zero and negative values.
            if (!m_bulkDensity || !(*m_bulkDensity > 0.0)) {
                const std::string column(kBulkDensityColumn);
                m_fault = RowFault{"input rejected: column " + column,
                                   "column " + column + ": " + QuotedText(m_bulkDensityText) +
                                       " is not a positive decimal number with '.' as decimal separator"};
                return std::nullopt;
            }
        }
        return reading.params;
    }

    const BatchColumns& m_columns;
    ParameterTexts m_texts;
    std::string m_bulkDensityText;
    std::vector<std::string> m_passedThrough;
    std::optional<double> m_bulkDensity;
    std::optional<RowFault> m_fault;
};

} // namespace

// The header is read while the object is built, so a bad header throws before any output is
// written.
BatchRun::BatchRun(CsvRecordReader& input) : m_input(input), m_columns(ReadHeader(input.Next())) {}

void BatchRun::WriteHeader(std::string& out) const
{
    WriteOutputHeader(out, m_columns);
}

bool BatchRun::WriteNextRow(std::string& out)
{
    const std::optional<CsvRecord> record = m_input.Next();
    // The end of input ends the batch; each record that is read gives exactly one output row.
    if (!record) {
        return false;
    }
    BatchRow row(*record, m_columns);
    ++m_rows;
    if (!row.Write(out)) {
        ++m_rowsNotOk;
    }
    return true;
}

} // namespace feedzone::cli
