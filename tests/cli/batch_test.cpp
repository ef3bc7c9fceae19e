/*
 * Runs CSV text through the batch program in memory and checks the CSV it writes back, row by row.
 * RunBatch feeds the text to a CsvRecordReader through a callback, wraps it in a BatchRun, and
 * calls WriteHeader, then WriteNextRow until it returns false, then reads the row counts; that
 * order matters because the counts are complete only after the last row. OutputOf parses the
 * result again and checks that every record has the header's width. The tests cover rows that are
 * rejected, negative or malformed while later rows still run, headers that stop the batch with
 * BatchHeaderError, and columns that pass through.
 */
#include "cli/program/batch.h"

#include "output/csv.h"
#include "run/evaluation.h"
#include "tests/cli/cli_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace feedzone::cli {
namespace {

// The ten parameter columns D, H, LD, S, b, N, PR, fba, fbc and fs always lead the output, even
// when the input names fewer of them.
constexpr std::size_t kParameterColumns = 10;
// Valid only when the header adds neither bulk_density nor pass-through columns. Tests that add
// them find run_status as the third field from the end, ahead of reason and validity.
constexpr std::size_t kRunStatusColumn = kParameterColumns + 12;

// csv collects the header and every row, while rows and rowsNotOk are copied from the run once the
// last row is written.
struct BatchOutcome {
    std::string csv;
    std::size_t rows = 0;
    std::size_t rowsNotOk = 0;
};

// The whole batch of an input text, row by row as the program runs it.
BatchOutcome RunBatch(std::string_view input)
{
    // The callback copies at most size bytes from what is left of input and drops them from the
    // view. For 30 bytes of text and a 4096-byte buffer, the first call returns 30 and every later
    // call returns 0. input is captured by reference, so it must outlive the reader.
    CsvRecordReader reader([&input](char* buffer, std::size_t size) {
        const std::size_t count = std::min(size, input.size());
        std::copy_n(input.data(), count, buffer);
        input.remove_prefix(count);
        return count;
    });
    BatchRun run(reader);
    BatchOutcome outcome;
    run.WriteHeader(outcome.csv);
    // Each call appends one row to the text, and the empty body is enough because the loop
    // condition does the work.
    while (run.WriteNextRow(outcome.csv)) {
    }
    // rows leaves out the header, so seven output records come with rows == 6.
    outcome.rows = run.Rows();
    outcome.rowsNotOk = run.RowsNotOk();
    return outcome;
}

// Each record must parse without a fault and match the header's field count, so a rejected or
// malformed row still fills every column.
std::vector<CsvRecord> OutputOf(const BatchOutcome& outcome)
{
    std::vector<CsvRecord> records = ParseCsv(outcome.csv);
    for (const CsvRecord& record : records) {
        EXPECT_FALSE(record.fault);
        EXPECT_EQ(record.fields.size(), records.front().fields.size());
    }
    return records;
}

// std::from_chars ignores the locale, so only '.' is read as the separator. On failure the test
// records a nonfatal failure that shows the text, and the function returns 0.0.
double ReadNumber(const std::string& text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(error, std::errc{}) << text;
    return value;
}

TEST(Batch, BadRowGetsAStatusNamingTheColumnAndTheOthersGoOn)
{
    const BatchOutcome outcome = RunBatch("D,H,LD,N\r\n"
                                          "6.5,1.4,8.0,52.0\r\n"
                                          "6.5,1.4x,8.0,52.0\r\n"
                                          "6.5,1.4,0.74,52.0\r\n"
                                          "6.5,1.4,0.70,52.0\r\n"
                                          "6.5,1.4,8.0\r\n"
                                          "7.0,1.4,8.0,60\r\n");
    // Only the first and last rows are ok; the rejected, negative, non-real and short rows make up
    // the four that are not ok.
    EXPECT_EQ(outcome.rows, 6U);
    EXPECT_EQ(outcome.rowsNotOk, 4U);
    const std::vector<CsvRecord> records = OutputOf(outcome);
    ASSERT_EQ(records.size(), 7U);
    EXPECT_EQ(records[0].fields[0], "D");
    EXPECT_EQ(records[0].fields[9], "fs");
    EXPECT_EQ(records[0].fields[kRunStatusColumn], "run_status");
    const std::vector<std::string> statuses{"ok",
                                            "input rejected: column H",
                                            "case 1 negative",
                                            "invalid operation in case 1",
                                            "malformed row: 3 fields, header has 4",
                                            "ok"};
    const std::vector<std::string> reasons{
        "",
        "column H: '1.4x' is not a decimal number with '.' as decimal separator",
        "case 1 output is negative (−71.57 cm³/s): outside the physical range (0 < phi_1 < 90 deg): the pressure "
        "ratio 1000 is more than this zone builds at L/D 0.74; with a pressure ratio from 1 to 863 or an L/D of at "
        "least 0.757 the run completes inside the physical range",
        "case 1: the conveying angle has no real solution (B² + 1 − M² < 0): outside the physical range "
        "(0 < phi_1 < 90 deg): the pressure ratio 1000 is more than this zone builds at L/D 0.7; with a pressure "
        "ratio from 1 to 598 or an L/D of at least 0.757 the run completes inside the physical range",
        "the row has 3 fields where the header has 4; give the row one field per column",
        ""};
    // Rows that never reached the model have no validity either.
    const std::vector<std::string> validities{"", "", "0 < phi_1 < 90 deg", "0 < phi_1 < 90 deg", "", ""};
    EXPECT_EQ(records[0].fields[kRunStatusColumn + 1], "reason");
    EXPECT_EQ(records[0].fields[kRunStatusColumn + 2], "validity");
    for (std::size_t row = 0; row < statuses.size(); ++row) {
        EXPECT_EQ(records[row + 1].fields[kRunStatusColumn], statuses[row]) << "row " << row + 1;
        EXPECT_EQ(records[row + 1].fields[kRunStatusColumn + 1], reasons[row]) << "row " << row + 1;
        EXPECT_EQ(records[row + 1].fields[kRunStatusColumn + 2], validities[row]) << "row " << row + 1;
    }
    // Field 1 is H, which is written back as read, even though the row was rejected.
    EXPECT_EQ(records[2].fields[1], "1.4x") << "the text is written back as given";
    EXPECT_EQ(records[2].fields[10], "") << "no values for a rejected row";
    EXPECT_EQ(records[2].fields[13], "") << "no case status for a rejected row";
    // With no extra columns, field 10 holds phi1 and field 11 holds Q1 of case 1.
    EXPECT_NEAR(ReadNumber(records[1].fields[11]), 95.514416, 1e-6);

    // The last row is evaluated again outside the batch, with the defaults plus D 7 and N 60.
    // Exact equality therefore requires the batch to use the same evaluation and to write Q1 as
    // text that reads back to the same double.
    OperatingParameters last = test::DefaultParameters();
    last.BarrelDiameter = 7.0;
    last.ScrewSpeed = 60.0;
    const Evaluation expected = EvaluateParameterSet(last);
    EXPECT_EQ(ReadNumber(records[6].fields[11]), expected.cases[0].result.Q);
    // Field 5 is N, and the cell keeps the row's text "60" rather than a reformatted number.
    EXPECT_EQ(records[6].fields[5], "60");
    // Field 6 is PR, which this input never names.
    EXPECT_EQ(records[6].fields[6], "1000.0") << "a missing column takes the default text";
}

TEST(Batch, ReadsLongNamesWithDotAsSeparatorAndRejectsAComma)
{
    // Long names are matched, and the space before "screw-friction" does not stop the match. The
    // quotes make "8,0" a single field, which is then refused as a number.
    const BatchOutcome outcome = RunBatch("length-to-diameter, screw-friction\n"
                                          "8.0,0\n"
                                          "\"8,0\",0.25\n");
    const std::vector<CsvRecord> records = OutputOf(outcome);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[1].fields[kRunStatusColumn], "ok");
    // A screw friction of 0 makes the two compared cells equal as text.
    EXPECT_EQ(records[1].fields[14], records[1].fields[17]) << "without screw friction Case 3 equals Case 2";
    EXPECT_EQ(records[2].fields[kRunStatusColumn], "input rejected: column LD");
    EXPECT_EQ(records[2].fields[kRunStatusColumn + 1],
              "column LD: '8,0' is not a decimal number with '.' as decimal separator");
    EXPECT_EQ(records[2].fields[2], "8,0");
}

TEST(Batch, BulkDensityColumnAddsMassOutput)
{
    // In the second row the density cell is empty, which is no fault; in the third it is -1, which
    // is refused.
    const BatchOutcome outcome = RunBatch("LD,bulk_density\r\n8.0,0.5\r\n8.0,\r\n8.0,-1\r\n");
    const std::vector<CsvRecord> records = OutputOf(outcome);
    ASSERT_EQ(records.size(), 4U);
    EXPECT_EQ(records[0].fields[10], "bulk_density");
    EXPECT_EQ(records[0].fields[13], "mass1_kg_per_h");
    // The bulk_density column and the mass output move the status columns, so they are counted
    // back from the end.
    const std::size_t runStatus = records[0].fields.size() - 3;
    // Q1 times density times 3.6 converts g/s to kg/h: 95.514416 × 0.5 × 3.6 ≈ 171.926.
    EXPECT_NEAR(ReadNumber(records[1].fields[13]), 95.514416 * 0.5 * 3.6, 1e-5);
    EXPECT_EQ(records[1].fields[runStatus], "ok");
    EXPECT_EQ(records[2].fields[13], "") << "a row without density has no mass output";
    EXPECT_EQ(records[2].fields[runStatus], "ok");
    EXPECT_EQ(records[3].fields[runStatus], "input rejected: column bulk_density");
    EXPECT_EQ(records[3].fields[runStatus + 1],
              "column bulk_density: '-1' is not a positive decimal number with '.' as decimal separator");
    // Only the -1 row counts, because an empty density just leaves the mass cell blank.
    EXPECT_EQ(outcome.rowsNotOk, 1U);
}

// A header without a parameter column, or with names joined by ';' into one
// column, would have every row computed with the defaults.
TEST(Batch, UnusableHeaderStopsTheBatch)
{
    struct Case {
        const char* input;
        const char* message;
    };
    // When names are joined by ';', the suggested header replaces each ';' with ',' and keeps the
    // spacing, so "D ; bulk_density" becomes "D , bulk_density".
    const Case cases[] = {
        {"", "no header row"},
        {"\r\n\r\n", "no header row"},
        {"LD,length-to-diameter\r\n1,2\r\n", "column 'LD' appears twice in the header"},
        {"D,\"H\r\n", "header row: quoted field not closed"},
        {"D;H;LD\r\n6.5;1.4;8\r\n", "column 'D;H;LD' of the header joins names with ';': the column separator is ',', "
                                     "as in 'D,H,LD'"},
        {"name, D ; bulk_density\r\nx,1\r\n", "column 'D ; bulk_density' of the header joins names with ';': the "
                                               "column separator is ',', as in 'D , bulk_density'"},
        {"name,depth\r\nx,1\r\n", "no column of the header names a parameter or the bulk density: name one D, H, LD, "
                                   "S, b, N, PR, fba, fbc, fs, a long name or bulk_density"},
    };
    // RunBatch must throw for every case, and the message is compared in full. Reaching
    // ADD_FAILURE means no BatchHeaderError was thrown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        try {
            RunBatch(c.input);
            ADD_FAILURE() << "no BatchHeaderError";
        } catch (const BatchHeaderError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// Columns that name no parameter, such as a row's name, come back as they
// stand, header and cells, in their order after the parameters and the bulk
// density; a ';' that joins no names leaves a column to pass through.
TEST(Batch, PassesOtherColumnsThroughBeforeTheResults)
{
    // "p;q" passes through because neither p nor q names a parameter. " note " keeps its spaces,
    // and the doubled quotes in the first row read as one quote.
    const BatchOutcome outcome = RunBatch("id,LD,bulk_density, note ,p;q\r\n"
                                          "first,8.0,0.5,\"x, \"\"y\"\"\",1\r\n"
                                          "second,0.74,,,\r\n"
                                          "third,fast,,z,2\r\n"
                                          "short,8.0\r\n");
    // The LD 0.74 row is negative in case 1, "fast" is refused, and the short row is malformed.
    EXPECT_EQ(outcome.rowsNotOk, 3U);
    const std::vector<CsvRecord> records = OutputOf(outcome);
    ASSERT_EQ(records.size(), 5U);
    // The output puts the parameters first, then bulk_density, then the pass-through columns in
    // input order, then phi1_deg.
    const std::vector<std::string> header(records[0].fields.begin(), records[0].fields.begin() + 15);
    EXPECT_EQ(header, (std::vector<std::string>{"D", "H", "LD", "S", "b", "N", "PR", "fba", "fbc", "fs", "bulk_density",
                                                "id", " note ", "p;q", "phi1_deg"}));
    const std::vector<std::vector<std::string>> passed{
        {"first", "x, \"y\"", "1"}, {"second", "", ""}, {"third", "z", "2"}, {"short", "", ""}};
    const std::vector<std::string> statuses{"ok", "case 1 negative", "input rejected: column LD",
                                            "malformed row: 2 fields, header has 5"};
    const std::size_t runStatus = records[0].fields.size() - 3;
    for (std::size_t row = 0; row < passed.size(); ++row) {
        SCOPED_TRACE(row + 1);
        const std::vector<std::string>& fields = records[row + 1].fields;
        EXPECT_EQ(std::vector<std::string>(fields.begin() + 11, fields.begin() + 14), passed[row]);
        EXPECT_EQ(fields[runStatus], statuses[row]);
    }
    // Q1 moves to field 15, behind the three pass-through columns and phi1_deg at 14.
    EXPECT_NEAR(ReadNumber(records[1].fields[15]), 95.514416, 1e-6) << "Q1 after the passed columns";
}

// A row beyond the length limit is malformed without its text; the next row,
// and the line numbers after it, are read as if it had been short.
TEST(Batch, OverlongRowIsMalformedAndTheNextRowGoesOn)
{
    // The quoted field holds kMaxCsvRecordBytes commas and a newline, so the record runs past the
    // limit. Because the quote closes after the newline, that newline does not end the row.
    const BatchOutcome outcome =
        RunBatch("D,H\r\n6.5,\"" + std::string(kMaxCsvRecordBytes, ',') + "\n\"\r\n7,1.4\r\n");
    EXPECT_EQ(outcome.rows, 2U);
    EXPECT_EQ(outcome.rowsNotOk, 1U);
    const std::vector<CsvRecord> records = OutputOf(outcome);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[1].fields[kRunStatusColumn], "malformed row: longer than 1 MiB");
    // The overlong row gets empty cells, even for D.
    EXPECT_EQ(records[1].fields[0], "");
    EXPECT_EQ(records[2].fields[0], "7");
    EXPECT_EQ(records[2].fields[kRunStatusColumn], "ok");
}

TEST(Batch, MalformedQuotingIsReportedForItsRowOnly)
{
    // The closing quote after 1.4 is followed by x.
    const BatchOutcome outcome = RunBatch("D,H\r\n6.5,\"1.4\"x\r\n6.5,1.4\r\n");
    const std::vector<CsvRecord> records = OutputOf(outcome);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[1].fields[kRunStatusColumn], "malformed row: text after a closing quote");
    EXPECT_EQ(records[2].fields[kRunStatusColumn], "ok");
}

} // namespace
} // namespace feedzone::cli
