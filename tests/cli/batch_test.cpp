#include "cli/program/batch.h"

#include "cli/output/csv.h"
#include "run/evaluation.h"
#include "tests/cli/cli_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace feedzone::cli {
namespace {

constexpr std::size_t kParameterColumns = 10;
constexpr std::size_t kRunStatusColumn = kParameterColumns + 12;

struct BatchOutcome {
    std::string csv;
    std::size_t rows = 0;
    std::size_t rowsNotOk = 0;
};

// The whole batch of an input text, row by row as the program runs it.
BatchOutcome RunBatch(std::string_view input)
{
    CsvRecordReader reader([&input](char* buffer, std::size_t size) {
        const std::size_t count = std::min(size, input.size());
        std::copy_n(input.data(), count, buffer);
        input.remove_prefix(count);
        return count;
    });
    BatchRun run(reader);
    BatchOutcome outcome;
    run.WriteHeader(outcome.csv);
    while (run.WriteNextRow(outcome.csv)) {
    }
    outcome.rows = run.Rows();
    outcome.rowsNotOk = run.RowsNotOk();
    return outcome;
}

std::vector<CsvRecord> OutputOf(const BatchOutcome& outcome)
{
    std::vector<CsvRecord> records = ParseCsv(outcome.csv);
    for (const CsvRecord& record : records) {
        EXPECT_FALSE(record.fault);
        EXPECT_EQ(record.fields.size(), records.front().fields.size());
    }
    return records;
}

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
    EXPECT_EQ(records[0].fields[kRunStatusColumn + 1], "reason");
    for (std::size_t row = 0; row < statuses.size(); ++row) {
        EXPECT_EQ(records[row + 1].fields[kRunStatusColumn], statuses[row]) << "row " << row + 1;
        EXPECT_EQ(records[row + 1].fields[kRunStatusColumn + 1], reasons[row]) << "row " << row + 1;
    }
    EXPECT_EQ(records[2].fields[1], "1.4x") << "the text is written back as given";
    EXPECT_EQ(records[2].fields[10], "") << "no values for a rejected row";
    EXPECT_EQ(records[2].fields[13], "") << "no case status for a rejected row";
    EXPECT_NEAR(ReadNumber(records[1].fields[11]), 95.514416, 1e-6);

    OperatingParameters last = test::DefaultParameters();
    last.BarrelDiameter = 7.0;
    last.ScrewSpeed = 60.0;
    const Evaluation expected = EvaluateParameterSet(last);
    EXPECT_EQ(ReadNumber(records[6].fields[11]), expected.cases[0].result.Q);
    EXPECT_EQ(records[6].fields[5], "60");
    EXPECT_EQ(records[6].fields[6], "1000.0") << "a missing column takes the default text";
}

TEST(Batch, ReadsLongNamesWithDotAsSeparatorAndRejectsAComma)
{
    const BatchOutcome outcome = RunBatch("length-to-diameter, screw-friction\n"
                                          "8.0,0\n"
                                          "\"8,0\",0.25\n");
    const std::vector<CsvRecord> records = OutputOf(outcome);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[1].fields[kRunStatusColumn], "ok");
    EXPECT_EQ(records[1].fields[14], records[1].fields[17]) << "without screw friction Case 3 equals Case 2";
    EXPECT_EQ(records[2].fields[kRunStatusColumn], "input rejected: column LD");
    EXPECT_EQ(records[2].fields[kRunStatusColumn + 1],
              "column LD: '8,0' is not a decimal number with '.' as decimal separator");
    EXPECT_EQ(records[2].fields[2], "8,0");
}

TEST(Batch, BulkDensityColumnAddsMassOutput)
{
    const BatchOutcome outcome = RunBatch("LD,bulk_density\r\n8.0,0.5\r\n8.0,\r\n8.0,-1\r\n");
    const std::vector<CsvRecord> records = OutputOf(outcome);
    ASSERT_EQ(records.size(), 4U);
    EXPECT_EQ(records[0].fields[10], "bulk_density");
    EXPECT_EQ(records[0].fields[13], "mass1_kg_per_h");
    const std::size_t runStatus = records[0].fields.size() - 2;
    EXPECT_NEAR(ReadNumber(records[1].fields[13]), 95.514416 * 0.5 * 3.6, 1e-5);
    EXPECT_EQ(records[1].fields[runStatus], "ok");
    EXPECT_EQ(records[2].fields[13], "") << "a row without density has no mass output";
    EXPECT_EQ(records[2].fields[runStatus], "ok");
    EXPECT_EQ(records[3].fields[runStatus], "input rejected: column bulk_density");
    EXPECT_EQ(records[3].fields[runStatus + 1],
              "column bulk_density: '-1' is not a positive decimal number with '.' as decimal separator");
    EXPECT_EQ(outcome.rowsNotOk, 1U);
}

TEST(Batch, UnusableHeaderStopsTheBatch)
{
    for (const char* input : {"", "\r\n\r\n", "D,Hx\r\n6.5,1.4\r\n", "LD,length-to-diameter\r\n1,2\r\n",
                              "D,\"H\r\n"}) {
        SCOPED_TRACE(input);
        EXPECT_THROW(RunBatch(input), BatchHeaderError);
    }
}

// A row beyond the length limit is malformed without its text; the next row,
// and the line numbers after it, are read as if it had been short.
TEST(Batch, OverlongRowIsMalformedAndTheNextRowGoesOn)
{
    const BatchOutcome outcome =
        RunBatch("D,H\r\n6.5,\"" + std::string(kMaxCsvRecordBytes, ',') + "\n\"\r\n7,1.4\r\n");
    EXPECT_EQ(outcome.rows, 2U);
    EXPECT_EQ(outcome.rowsNotOk, 1U);
    const std::vector<CsvRecord> records = OutputOf(outcome);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[1].fields[kRunStatusColumn], "malformed row: longer than 1 MiB");
    EXPECT_EQ(records[1].fields[0], "");
    EXPECT_EQ(records[2].fields[0], "7");
    EXPECT_EQ(records[2].fields[kRunStatusColumn], "ok");
}

TEST(Batch, MalformedQuotingIsReportedForItsRowOnly)
{
    const BatchOutcome outcome = RunBatch("D,H\r\n6.5,\"1.4\"x\r\n6.5,1.4\r\n");
    const std::vector<CsvRecord> records = OutputOf(outcome);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[1].fields[kRunStatusColumn], "malformed row: text after a closing quote");
    EXPECT_EQ(records[2].fields[kRunStatusColumn], "ok");
}

} // namespace
} // namespace feedzone::cli
