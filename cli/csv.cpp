/*
 * Reads and writes CSV with double-quote quoting. CsvParser walks the text once with a position
 * and a line counter, ends records at LF or CRLF, skips blank lines, and marks a bad record with a
 * fault instead of stopping. ParseCsv strips a UTF-8 byte order mark first. CsvRecordWriter
 * appends to an output string, puts a comma before every field but a record's first, and ends
 * records with CRLF.
 */
#include "cli/csv.h"

#include <array>
#include <charconv>
#include <cmath>

namespace feedzone::cli {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A field is quoted when it holds a comma, quote, CR or LF; Text then doubles inner quotes, so a"b
// becomes "a""b".
bool NeedsQuotes(std::string_view text)
{
    return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

// A value that is not finite has no text: its field stays empty.
void AppendNumber(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        return;
    }
    std::array<char, 32> buffer; // filled by to_chars as far as it reports
    // to_chars without a format gives the shortest text that reads back to the same double, for
    // example 0.1 gives "0.1".
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

// Reads records one after another; m_pos always stands at the start of a field.
class CsvParser {
public:
    explicit CsvParser(std::string_view text) : m_text(text) {}

    std::vector<CsvRecord> Records()
    {
        std::vector<CsvRecord> records;
        // Blank lines give no records, and a lone CR is not a line end.
        while (m_pos < m_text.size()) {
            if (AtLineEnd()) {
                SkipLineEnd();
                continue;
            }
            records.push_back(Record());
        }
        return records;
    }

private:
    bool AtLineEnd() const { return m_text[m_pos] == '\n' || m_text.substr(m_pos, 2) == "\r\n"; }

    void SkipLineEnd()
    {
        m_pos += m_text[m_pos] == '\r' ? 2 : 1;
        ++m_line;
    }

    CsvRecord Record()
    {
        CsvRecord record;
        record.lineNumber = m_line;
        while (true) {
            // The field is stored before the fault check, so a faulty record keeps every field
            // read so far.
            record.fields.push_back(Field(record));
            // The end of the text ends a record without a final line break.
            if (m_pos >= m_text.size()) {
                return record;
            }
            if (record.fault) {
                SkipRestOfLine();
                return record;
            }
            if (m_text[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            SkipLineEnd();
            return record;
        }
    }

    std::string Field(CsvRecord& record)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == '"') {
            return QuotedField(record);
        }
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && !AtLineEnd()) {
            ++m_pos;
        }
        return std::string(m_text.substr(start, m_pos - start));
    }

    std::string QuotedField(CsvRecord& record)
    {
        std::string field;
        ++m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c != '"') {
                // Line breaks inside quotes stay in the field and are counted, so later records
                // get correct line numbers while this one keeps its starting line.
                m_line += c == '\n' ? 1 : 0;
                field += c;
            } else if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                field += '"';
                ++m_pos;
            } else {
                // For "ab"c the field "ab" is still returned with a fault set, and Record then
                // skips the rest of the line.
                if (m_pos < m_text.size() && m_text[m_pos] != ',' && !AtLineEnd()) {
                    record.fault = "text after a closing quote";
                }
                return field;
            }
        }
        // An unclosed quote runs to the end of the text, taking every remaining line into this
        // field.
        record.fault = "quoted field not closed";
        return field;
    }

    void SkipRestOfLine()
    {
        while (m_pos < m_text.size() && !AtLineEnd()) {
            ++m_pos;
        }
        if (m_pos < m_text.size()) {
            SkipLineEnd();
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_line = 1;
};

} // namespace

void CsvRecordWriter::Separate()
{
    if (!m_first) {
        m_out += ',';
    }
    m_first = false;
}

void CsvRecordWriter::Text(std::string_view text)
{
    Separate();
    if (!NeedsQuotes(text)) {
        m_out += text;
        return;
    }
    m_out += '"';
    for (const char c : text) {
        if (c == '"') {
            m_out += '"';
        }
        m_out += c;
    }
    m_out += '"';
}

void CsvRecordWriter::Number(double value)
{
    Separate();
    AppendNumber(m_out, value);
}

void CsvRecordWriter::Empty()
{
    Separate();
}

// Resetting m_first keeps a comma off the next record's first field.
void CsvRecordWriter::End()
{
    m_out += "\r\n";
    m_first = true;
}

std::string FormatCsvNumber(double value)
{
    std::string text;
    AppendNumber(text, value);
    return text;
}

// Decimal digits of the count; 24 characters hold any 64-bit value, which has at most 20 digits.
std::string FormatCount(std::size_t count)
{
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), count);
    return std::string(buffer.data(), result.ptr);
}

std::vector<CsvRecord> ParseCsv(std::string_view text)
{
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    return CsvParser(text).Records();
}

} // namespace feedzone::cli
