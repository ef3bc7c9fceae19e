/*
 * Writes and reads comma-separated records. CsvRecordWriter appends fields to a string with a
 * comma before each field but the first, quotes any field that holds a comma, quote, CR or LF, and
 * ends each record with CRLF; numbers take their shortest text, and a number that is not finite
 * leaves its field empty. CsvRecordReader pulls bytes through a Source callback into a fixed
 * buffer and runs a small state machine for each record. A record longer than kMaxCsvRecordBytes
 * comes back with a fault and no fields, and the next call to Next discards the rest of that
 * record first.
 */
#include "output/csv.h"

#include "model/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace feedzone {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool NeedsQuotes(std::string_view text)
{
    return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

// A value that is not finite has no text: its field stays empty.
void AppendNumber(std::string& out, double value)
{
    if (std::isfinite(value)) {
        AppendShortestNumber(out, value);
    }
}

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
    // Each quote is doubled inside the quoted field, so a"b is written as "a""b".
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

CsvRecordReader::CsvRecordReader(Source source) : m_source(std::move(source)), m_buffer(kBufferBytes)
{
}

// Unread bytes move to the front before refilling, so the buffer never grows. A read of zero bytes
// marks the source as ended for good.
bool CsvRecordReader::Available(std::size_t count)
{
    if (m_end - m_begin >= count) [[likely]] {
        return true;
    }
    std::copy(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_begin),
              m_buffer.begin() + static_cast<std::ptrdiff_t>(m_end), m_buffer.begin());
    m_end -= m_begin;
    m_begin = 0;
    while (m_end < count && !m_sourceEnded) {
        const std::size_t read = m_source(m_buffer.data() + m_end, m_buffer.size() - m_end);
        m_sourceEnded = read == 0;
        m_end += read;
    }
    return m_end >= count;
}

// Gives -1 past the data, so that no comparison with a character matches at the end.
int CsvRecordReader::Peek(std::size_t offset)
{
    return Available(offset + 1) ? m_buffer[m_begin + offset] : -1;
}

char CsvRecordReader::Take()
{
    ++m_recordBytes;
    return m_buffer[m_begin++];
}

bool CsvRecordReader::AtLineEnd()
{
    // A CR on its own is no line end: in an unquoted field it stays part of the text.
    return Peek() == '\n' || (Peek() == '\r' && Peek(1) == '\n');
}

void CsvRecordReader::SkipLineEnd()
{
    m_begin += Peek() == '\r' ? 2 : 1;
    ++m_line;
}

void CsvRecordReader::SkipByteOrderMark()
{
    if (Available(kByteOrderMark.size()) &&
        std::string_view(m_buffer.data() + m_begin, kByteOrderMark.size()) == kByteOrderMark) {
        m_begin += kByteOrderMark.size();
    }
}

std::optional<CsvRecord> CsvRecordReader::Next()
{
    if (!m_started) {
        SkipByteOrderMark();
        m_started = true;
    }
    // The rest of an overlong record is read on from the state where reading stopped, keeping
    // nothing and without the size check.
    if (m_skipFrom) {
        CsvRecord rest;
        ReadRecord(rest, *m_skipFrom, false);
        m_skipFrom.reset();
    }
    while (!AtEnd()) {
        // Empty lines give no record, but they still advance the line count.
        if (AtLineEnd()) {
            SkipLineEnd();
            continue;
        }
        CsvRecord record;
        record.lineNumber = m_line;
        m_recordBytes = 0;
        if (!ReadRecord(record, State::FieldStart, true)) {
            record.fields = {};
            record.fault = "longer than 1 MiB";
        }
        return record;
    }
    return std::nullopt;
}

bool CsvRecordReader::ReadRecord(CsvRecord& record, State state, bool keep)
{
    std::string field;
    const auto store = [&] {
        if (keep) {
            record.fields.push_back(std::move(field));
        }
        field.clear();
    };
    while (true) {
        // m_recordBytes counts only the bytes taken since the record began; the line ends skipped
        // by SkipLineEnd are not counted.
        if (keep && m_recordBytes > kMaxCsvRecordBytes) {
            m_skipFrom = state;
            return false;
        }
        switch (state) {
        case State::FieldStart:
            if (Peek() == '"') {
                Take();
                state = State::Quoted;
            } else {
                state = State::Unquoted;
            }
            break;
        case State::Unquoted:
            // The last field is stored even when it is empty, so the line "a," gives two fields.
            if (AtEnd()) {
                store();
                return true;
            }
            if (Peek() == ',') {
                Take();
                store();
                state = State::FieldStart;
            } else if (AtLineEnd()) {
                SkipLineEnd();
                store();
                return true;
            } else if (keep) {
                field += Take();
            } else {
                Take();
            }
            break;
        case State::Quoted:
            if (AtEnd()) {
                record.fault = "quoted field not closed";
                store();
                return true;
            }
            if (const char c = Take(); c == '"') {
                state = State::AfterQuote;
            } else {
                // A newline inside quotes still advances the line count, so that later records
                // report their true line.
                m_line += c == '\n' ? 1 : 0;
                if (keep) {
                    field += c;
                }
            }
            break;
        case State::AfterQuote:
            if (Peek() == '"') {
                Take();
                if (keep) {
                    field += '"';
                }
                state = State::Quoted;
            } else if (AtEnd() || AtLineEnd() || Peek() == ',') {
                state = State::Unquoted;
            } else {
                record.fault = "text after a closing quote";
                store();
                // The fields read so far are kept, and the rest of the line is dropped.
                state = State::RestOfLine;
            }
            break;
        case State::RestOfLine:
            if (AtEnd()) {
                return true;
            }
            if (AtLineEnd()) {
                SkipLineEnd();
                return true;
            }
            Take();
            break;
        }
    }
}

std::vector<CsvRecord> ReadCsvRecords(CsvRecordReader::Source source)
{
    CsvRecordReader reader(std::move(source));
    std::vector<CsvRecord> records;
    while (std::optional<CsvRecord> record = reader.Next()) {
        records.push_back(std::move(*record));
    }
    return records;
}

std::vector<CsvRecord> ParseCsv(std::string_view text)
{
    // The lambda consumes the captured view as it copies. ReadCsvRecords finishes before ParseCsv
    // returns, so the reference stays valid.
    return ReadCsvRecords([&text](char* buffer, std::size_t size) {
        const std::size_t count = std::min(size, text.size());
        std::copy_n(text.data(), count, buffer);
        text.remove_prefix(count);
        return count;
    });
}

} // namespace feedzone
