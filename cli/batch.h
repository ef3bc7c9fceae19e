// A batch run: a CSV table with one parameter set per row goes in, the same rows
// come out with the results of the four cases and a status per row.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace feedzone::cli {

inline constexpr std::string_view kBulkDensityColumn = "bulk_density";

// The header row cannot be used: no header, an unknown or a repeated column.
class BatchHeaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BatchOutcome {
    std::string csv;
    std::size_t rows = 0;
    std::size_t rowsNotOk = 0; // rows whose run status is not "ok"
};

// Columns are named by parameter symbol or long name, plus an optional
// bulk_density in g/cm3; a missing parameter column takes the default text.
// Values are read with "." as the decimal separator. A row that cannot be read
// gets a run status naming the column or the fault; the other rows go on.
BatchOutcome RunBatch(std::string_view input);

} // namespace feedzone::cli
