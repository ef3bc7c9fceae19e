// CSV text after RFC 4180: records of fields separated by commas and ended by
// CR LF, fields quoted where they must be, numbers with "." in the shortest form
// that reads back to the same double (never "inf" or "nan").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace feedzone::cli {

// Appends one record field by field; the caller ends it with End().
class CsvRecordWriter {
public:
    explicit CsvRecordWriter(std::string& out) : m_out(out) {}

    void Text(std::string_view text);
    void Number(double value);
    void Empty();
    void End();

private:
    void Separate();

    std::string& m_out;
    bool m_first = true;
};

// The shortest "." text of a double that reads back to the same value; an empty
// text for an infinity or a NaN, which CSV numbers never show.
std::string FormatCsvNumber(double value);

// The decimal digits of a count, for CSV fields and messages alike.
std::string FormatCount(std::size_t count);

struct CsvRecord {
    std::vector<std::string> fields;
    std::size_t lineNumber = 0;      // line on which the record starts, from 1
    std::optional<std::string> fault; // why the record is not well formed
};

// Splits a whole CSV text into records. Accepts LF as well as CR LF line ends,
// skips empty lines and a leading UTF-8 byte-order mark. A badly quoted field
// marks its record with a fault; reading goes on with the next line.
std::vector<CsvRecord> ParseCsv(std::string_view text);

} // namespace feedzone::cli
