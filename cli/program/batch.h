// A batch run: a CSV table with one parameter set per row goes in, the same rows
// come out with the results of the four cases and a status per row, and with
// any other columns, such as a row's name, passed through.
#pragma once

#include "output/csv.h"
#include "model/operating_parameters.h"

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace feedzone::cli {

inline constexpr std::string_view kBulkDensityColumn = "bulk_density";

// The header row cannot be used: no header, a repeated column, no column that
// names a parameter or the bulk density, or names joined by ';' in one column.
class BatchHeaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Columns are named by parameter symbol or long name, plus an optional
// bulk_density in g/cm3; a missing parameter column takes the default text. A
// column of any other name is passed through: written back, header and cells
// unchanged, after the parameters and the bulk density and before the results,
// in the order of the input. Values are read with "." as the decimal
// separator. A row that cannot be read gets a run status naming the column or
// the fault; the other rows go on. Rows are read and written one at a time.
class BatchRun {
public:
    // Reads the header row; throws BatchHeaderError when it cannot be used.
    explicit BatchRun(CsvRecordReader& input);

    // Appends the header of the output table.
    void WriteHeader(std::string& out) const;

    // Reads the next row and appends its output row; false at the end of the input.
    bool WriteNextRow(std::string& out);

    std::size_t Rows() const { return m_rows; }
    std::size_t RowsNotOk() const { return m_rowsNotOk; } // rows whose run status is not "ok"

    // Which input column holds each parameter and the bulk density, if any, and
    // which are passed through, with their header texts.
    struct Columns {
        std::array<std::optional<std::size_t>, kParameterCount> parameter;
        std::optional<std::size_t> bulkDensity;
        std::vector<std::size_t> passedThrough;
        std::vector<std::string> passedThroughNames;
        std::size_t count = 0;
    };

private:
    CsvRecordReader& m_input;
    Columns m_columns;
    std::size_t m_rows = 0;
    std::size_t m_rowsNotOk = 0;
};

} // namespace feedzone::cli
