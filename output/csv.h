// CSV text after RFC 4180: records of fields separated by commas and ended by
// CR LF, fields quoted where they must be, numbers with "." in the shortest form
// that reads back to the same double (never "inf" or "nan").
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace feedzone {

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

struct CsvRecord {
    std::vector<std::string> fields;
    std::size_t lineNumber = 0;      // line on which the record starts, from 1
    std::optional<std::string> fault; // why the record is not well formed
};

// A record longer than this is not kept: it comes without fields and with the
// fault "longer than 1 MiB".
inline constexpr std::size_t kMaxCsvRecordBytes = std::size_t{1} << 20;

// Reads records one at a time from a source of bytes, in memory bounded by the
// record limit, whatever the size of the input. Accepts LF as well as CR LF line
// ends, skips empty lines and a leading UTF-8 byte-order mark. A badly quoted
// field marks its record with a fault; reading goes on with the next line. A
// quoted field may span any number of reads and lines.
class CsvRecordReader {
public:
    // Fills the buffer with up to size bytes and returns how many; 0 at the end
    // of the input.
    using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

    explicit CsvRecordReader(Source source);

    // The next record, or nothing at the end of the input. The rest of a record
    // beyond the limit is skipped before the following one is read.
    std::optional<CsvRecord> Next();

private:
    // Where the reading of a record stands between two bytes.
    enum class State { FieldStart, Unquoted, Quoted, AfterQuote, RestOfLine };

    static constexpr std::size_t kBufferBytes = std::size_t{1} << 16;

    bool Available(std::size_t count);
    int Peek(std::size_t offset = 0);
    char Take();
    bool AtEnd() { return !Available(1); }
    bool AtLineEnd();
    void SkipLineEnd();
    void SkipByteOrderMark();
    // Reads a record from the given state through its line end; with keep unset
    // only finds the end. Returns whether the record ended within the limit.
    bool ReadRecord(CsvRecord& record, State state, bool keep);

    Source m_source;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_sourceEnded = false;
    bool m_started = false;
    std::optional<State> m_skipFrom; // where the rest of an overlong record is to be skipped from
    std::size_t m_line = 1;
    std::size_t m_recordBytes = 0;
};

// Every record a source holds, as CsvRecordReader reads them.
std::vector<CsvRecord> ReadCsvRecords(CsvRecordReader::Source source);

// Splits a whole CSV text into records, as CsvRecordReader reads them.
std::vector<CsvRecord> ParseCsv(std::string_view text);

} // namespace feedzone
