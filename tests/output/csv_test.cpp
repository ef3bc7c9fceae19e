/*
 * Tests the CSV writer, the number formatter, the whole-text parser and the piecewise reader
 * against one another. A CsvRecordWriter appends to a caller's string: Text, Empty and Number each
 * add one field, and End closes the record with CRLF. ParseCsv turns a whole string into
 * CsvRecords, each holding its fields, the line it starts on and an optional fault; ReadCsvRecords
 * builds the same records from a callback that fills a buffer. Several tests feed the writer's
 * output, or one text split in different ways, to the readers, and expect identical records.
 */
#include "output/csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace feedzone {
namespace {

TEST(CsvWriter, QuotesOnlyFieldsThatNeedIt)
{
    struct Case {
        std::string field;
        std::string written;
    };
    // A field is quoted only if it holds a comma, a quote, LF or CR, and inner quotes are doubled:
    // say "hi" becomes "say ""hi""". Spaces at either end stay unquoted.
    const std::vector<Case> cases{
        {"plain", "plain"},
        {"", ""},
        {" padded ", " padded "},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string out;
        // A fresh writer on a fresh string for each case, so the output is exactly one record.
        CsvRecordWriter record(out);
        record.Text(c.field);
        record.End();
        EXPECT_EQ(out, c.written + "\r\n");
    }
}

TEST(CsvWriter, SeparatesFieldsAndEndsRecordsWithCrLf)
{
    // Empty gives a field with no text, hence "a,,0.5"; -2.0 is written without a fraction, and
    // the second record starts with no separator after End.
    std::string out;
    CsvRecordWriter record(out);
    record.Text("a");
    record.Empty();
    record.Number(0.5);
    record.End();
    record.Number(-2.0);
    record.End();
    EXPECT_EQ(out, "a,,0.5\r\n-2\r\n");
}

TEST(CsvNumber, IsShortestAndReadsBackToTheSameDouble)
{
    // Both zeros, fractions that do not terminate in binary, the smallest subnormal, the largest
    // double, and an integer above 2^53.
    const std::vector<double> values{0.0,
                                     -0.0,
                                     0.1,
                                     1.0 / 3.0,
                                     95.51441612345678,
                                     -71.5712,
                                     1e-300,
                                     std::numeric_limits<double>::denorm_min(),
                                     std::numeric_limits<double>::max(),
                                     123456789012345680.0};
    for (const double value : values) {
        const std::string text = FormatCsvNumber(value);
        SCOPED_TRACE(text);
        // A number must never contain a comma, so it never needs quoting.
        EXPECT_EQ(text.find(','), std::string::npos);
        double back = 1.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(error, std::errc{});
        EXPECT_EQ(end, text.data() + text.size());
        // Bits are compared so that -0.0 must read back as -0.0 and not as 0.0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value));
    }
    // The shortest text that reads back: "100" rather than "1e2" or "100.0".
    EXPECT_EQ(FormatCsvNumber(0.1), "0.1");
    EXPECT_EQ(FormatCsvNumber(100.0), "100");
    EXPECT_EQ(FormatCsvNumber(-6.5), "-6.5");
}

// A value that is not finite has no CSV text: its cell stays empty.
TEST(CsvNumber, NeverWritesInfinityOrNan)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // A value that is not finite formats as an empty string; inside a record it becomes an empty
    // cell between its neighbours, giving "1,,2".
    for (const double value : {kInfinity, -kInfinity, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(FormatCsvNumber(value), "");
        std::string out;
        CsvRecordWriter record(out);
        record.Number(1.0);
        record.Number(value);
        record.Number(2.0);
        record.End();
        EXPECT_EQ(out, "1,,2\r\n");
    }
}

TEST(CsvParser, ReadsQuotedFieldsLineEndsAndByteOrderMark)
{
    // A byte-order mark, CRLF and bare-LF line ends, a blank line that yields no record, CRLF
    // inside a quoted field, and a last line with no line end whose trailing comma gives an empty
    // third field.
    const std::string text = "\xEF\xBB\xBF"
                             "D,H,note\r\n"
                             "6.5,\"1,4\",\"say \"\"hi\"\"\"\n"
                             "\r\n"
                             "7,,\"two\r\nlines\"\r\n"
                             "8,1.2,";
    const std::vector<CsvRecord> records = ParseCsv(text);
    ASSERT_EQ(records.size(), 4U);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"D", "H", "note"}));
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"6.5", "1,4", "say \"hi\""}));
    EXPECT_EQ(records[2].fields, (std::vector<std::string>{"7", "", "two\r\nlines"}));
    EXPECT_EQ(records[3].fields, (std::vector<std::string>{"8", "1.2", ""}));
    EXPECT_EQ(records[2].lineNumber, 4U);
    EXPECT_EQ(records[3].lineNumber, 6U);
    for (const CsvRecord& record : records) {
        EXPECT_FALSE(record.fault) << *record.fault;
    }
}

// The records of a text read through a source that hands out at most `piece`
// bytes at a time.
std::vector<CsvRecord> ReadInPieces(std::string_view text, std::size_t piece)
{
    // Copies at most min(size, piece, bytes left) and returns that count, which drops to 0 once
    // the text is used up; text is captured by reference, so remove_prefix advances it across
    // calls.
    return ReadCsvRecords([&text, piece](char* buffer, std::size_t size) {
        const std::size_t count = std::min({size, piece, text.size()});
        std::copy_n(text.data(), count, buffer);
        text.remove_prefix(count);
        return count;
    });
}

// However the input is split into reads, quoted fields, line ends split between
// CR and LF and the byte-order mark come out the same.
TEST(CsvReader, RecordsDoNotDependOnHowTheInputArrives)
{
    const std::string text = "\xEF\xBB\xBF"
                             "D,H,note\r\n"
                             "6.5,\"1,4\",\"say \"\"hi\"\"\"\n"
                             "\r\n"
                             "7,,\"two\r\nlines\"\r\n"
                             "a,\"b\"c,d\r\n"
                             "x\ry,\"\"\r\n"
                             "\"open,4\r\n";
    // Six records, since the blank line gives none: a lone CR inside an unquoted field stays data
    // ("x\ry"), and "" reads as an empty field.
    const std::vector<CsvRecord> whole = ParseCsv(text);
    ASSERT_EQ(whole.size(), 6U);
    EXPECT_EQ(whole[4].fields, (std::vector<std::string>{"x\ry", ""}));
    // Small pieces split the byte-order mark, the CR/LF pairs and the doubled quotes at every
    // offset; each split must give the same fields, lines and faults as the whole text.
    for (const std::size_t piece : {1, 2, 3, 5, 7, 64}) {
        SCOPED_TRACE(piece);
        const std::vector<CsvRecord> records = ReadInPieces(text, piece);
        ASSERT_EQ(records.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(records[i].fields, whole[i].fields) << i;
            EXPECT_EQ(records[i].lineNumber, whole[i].lineNumber) << i;
            EXPECT_EQ(records[i].fault, whole[i].fault) << i;
        }
    }
}

// A record beyond the limit comes without fields; its rest, however it is
// quoted, is skipped and the next record is read whole, with its own line.
TEST(CsvReader, OverlongRecordIsMarkedAndTheNextOneIsRead)
{
    const std::string longField(kMaxCsvRecordBytes, 'x');
    // Three records longer than the limit: a plain field between others, a quoted field holding
    // LF, a comma, a doubled quote and CRLF, and limit + 1 commas.
    for (const std::string& overlong : {"a," + longField + ",b", "\"" + longField + "\n,\"\"\r\n\",b",
                                        std::string(kMaxCsvRecordBytes + 1, ',')}) {
        const std::string text = "h1,h2\r\n" + overlong + "\r\n1,2\r\n";
        // A piece size of 4093 puts read boundaries at odd offsets inside the long record; 65536
        // puts them at large, round offsets.
        for (const std::size_t piece : {std::size_t{4093}, std::size_t{1} << 16}) {
            const std::vector<CsvRecord> records = ReadInPieces(text, piece);
            ASSERT_EQ(records.size(), 3U);
            EXPECT_EQ(records[1].fault, "longer than 1 MiB");
            EXPECT_TRUE(records[1].fields.empty());
            EXPECT_EQ(records[1].lineNumber, 2U);
            EXPECT_FALSE(records[2].fault);
            EXPECT_EQ(records[2].fields, (std::vector<std::string>{"1", "2"}));
            EXPECT_EQ(records[2].lineNumber, overlong.starts_with('"') ? 5U : 3U);
        }
    }
    // A record of exactly kMaxCsvRecordBytes bytes is kept: only a record longer than the limit is
    // faulted.
    const std::vector<CsvRecord> exact = ParseCsv(std::string(kMaxCsvRecordBytes, 'y') + "\n");
    ASSERT_EQ(exact.size(), 1U);
    EXPECT_FALSE(exact[0].fault) << "a record of exactly the limit is kept";
    EXPECT_EQ(exact[0].fields[0].size(), kMaxCsvRecordBytes);
}

TEST(CsvParser, MarksBadlyQuotedRecordsAndGoesOn)
{
    // A quote closed and then followed by text faults only its own record; the next record parses
    // cleanly, and a quote still open at the end of the input faults the last record.
    const std::vector<CsvRecord> records = ParseCsv("a,\"b\"c,d\r\n1,2,3\r\n\"open,4\r\n");
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[0].fault, "text after a closing quote");
    EXPECT_FALSE(records[1].fault);
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(records[2].fault, "quoted field not closed");
}

TEST(CsvParser, ReadsBackWhatTheWriterWrote)
{
    // A comma, an empty field, quotes, CRLF and number-like text are written with Text, and must
    // all read back unchanged.
    const std::vector<std::string> fields{"x,y", "", "\"q\"", "multi\r\nline", "-1e-05"};
    std::string out;
    CsvRecordWriter record(out);
    for (const std::string& field : fields) {
        record.Text(field);
    }
    record.End();
    const std::vector<CsvRecord> records = ParseCsv(out);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].fields, fields);
}

} // namespace
} // namespace feedzone
