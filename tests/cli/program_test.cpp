#include "program_runner.h"

#include "cli/csv.h"
#include "model/fault.h"
#include "run/io_fault.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace feedzone::cli::test {
namespace {

const std::string kInputMessage = "Input data is not proper, change and try again!";
const std::string kOpenMessage = "File can not open!";
const std::string kPressureMessage = "Pressure ratio is too high, change value and try again!";

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Exactly one line: the text and a line feed.
void ExpectOneLine(const std::string& err)
{
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("feedzone_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    ProgramResult Run(const std::vector<std::string>& arguments, const std::string& locale = "C.UTF-8")
    {
        return RunProgram(arguments, {m_folder.string(), locale, std::nullopt});
    }

    std::filesystem::path m_folder;
};

TEST_F(ProgramTest, ReportWithDefaultsIsTheGoldenReport)
{
    const ProgramResult result = Run({"report"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadFile(m_folder / "result.txt"), ReadFile(FEEDZONE_TEST_DATA_DIR "/default_report.txt"));
}

TEST_F(ProgramTest, ReportOptionsByLongNameAndOutputFile)
{
    const ProgramResult result = Run({"report", "--barrel-diameter", "6.5", "--length-to-diameter=8.0", "-o", "r.txt"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(ReadFile(m_folder / "r.txt"), ReadFile(FEEDZONE_TEST_DATA_DIR "/default_report.txt"));
}

TEST_F(ProgramTest, EveryEndingOfTheReportHasItsExitStatusAndMessage)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int exitStatus;
        std::string message;
        std::uintmax_t reportBytes; // 0: no report file afterwards
    };
    const std::vector<Case> cases{
        {"letter in a parameter", {"report", "-H", "1.4x"}, 3, kInputMessage, 0},
        {"folder does not exist", {"report", "-o", "missing/result.txt"}, 4, kOpenMessage, 0},
        {"case 1 negative deletes the report", {"report", "--LD", "0.74"}, 5, kPressureMessage, 0},
        {"arithmetic fault leaves the header", {"report", "--LD", "0.70"}, 6,
         FaultBoxText("不正な浮動小数点数演算命令"), 630},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_folder / "result.txt");
        if (c.exitStatus == 5) {
            WriteFile(m_folder / "result.txt", "an earlier report");
        }
        const ProgramResult result = Run(c.arguments);
        EXPECT_EQ(result.exitStatus, c.exitStatus);
        EXPECT_EQ(result.err, c.message + "\n");
        EXPECT_EQ(std::filesystem::exists(m_folder / "result.txt"), c.reportBytes > 0);
        if (c.reportBytes > 0) {
            EXPECT_EQ(std::filesystem::file_size(m_folder / "result.txt"), c.reportBytes);
        }
    }
}

// A report file locked by another program with a record lock, or one that grants
// nobody write permission, cannot be opened whoever runs the program.
TEST_F(ProgramTest, ReportFileLockedOrReadOnlyCannotBeOpened)
{
    const std::filesystem::path report = m_folder / "result.txt";
    WriteFile(report, "an earlier report");
    const int other = ::open(report.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    struct flock wholeFile {};
    wholeFile.l_type = F_WRLCK;
    wholeFile.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(other, F_SETLK, &wholeFile), 0);
    const ProgramResult locked = Run({"report"});
    ::close(other);
    EXPECT_EQ(locked.exitStatus, 4);
    EXPECT_EQ(locked.err, kOpenMessage + "\n");

    std::filesystem::permissions(report, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    const ProgramResult readOnly = Run({"report"});
    EXPECT_EQ(readOnly.exitStatus, 4);
    EXPECT_EQ(readOnly.err, kOpenMessage + "\n");
    EXPECT_EQ(ReadFile(report), "an earlier report");
}

TEST_F(ProgramTest, WriteFailureOfTheReportIsAFault)
{
    const ProgramResult result = RunProgram({"report"}, {m_folder.string(), "C.UTF-8", 100});
    EXPECT_EQ(result.exitStatus, 7);
    EXPECT_EQ(result.err, FaultBoxText(IoFaultMessage(EFBIG)) + "\n");
}

TEST_F(ProgramTest, UsageErrorsAreOneLineAndExitStatusTwo)
{
    const std::vector<std::vector<std::string>> cases{
        {},
        {"calculate"},
        {"report", "--foo"},
        {"report", "-D"},
        {"report", "-D", "6.5", "-D", "7"},
        {"sweep", "LD", "0.6", "1.2"},
        {"sweep", "LD", "0.6", "1.2", "1"},
        {"sweep", "LD", "0.6", "1.2", "ten"},
        {"sweep", "LD", "1", "1.0", "5"},
        {"sweep", "Q", "0.6", "1.2", "5"},
        {"sweep", "LD", "0.6", "1.2", "5", "--LD", "8"},
        {"sweep", "length-to-diameter", "0.6", "1.2", "5", "--length-to-diameter", "8"},
        {"sweep", "LD", "0.6", "1.2", "5", "--plot", "map.pdf"},
        {"sweep", "LD", "0.6", "1.2", "5", "--bulk-density", "0"},
        {"batch"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        std::string line;
        for (const std::string& argument : arguments) {
            line += argument + ' ';
        }
        SCOPED_TRACE(line);
        const ProgramResult result = Run(arguments);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("feedzone-cli: ", 0), 0U) << result.err;
        ExpectOneLine(result.err);
    }
}

TEST_F(ProgramTest, HelpForEachCommandAndVersion)
{
    const ProgramResult version = Run({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, "feedzone-cli " FEEDZONE_VERSION "\n");
    for (const char* command : {"report", "sweep", "batch"}) {
        SCOPED_TRACE(command);
        const ProgramResult help = Run({command, "--help"});
        EXPECT_EQ(help.exitStatus, 0);
        EXPECT_NE(help.out.find(std::string("feedzone-cli ") + command), std::string::npos);
        EXPECT_NE(help.out.find("Exit status"), std::string::npos);
        EXPECT_EQ(help.err, "");
    }
    EXPECT_NE(Run({"sweep", "--help"}).out.find("\".\" as the decimal point"), std::string::npos);
    EXPECT_NE(Run({"report", "--help"}).out.find("--screw-friction"), std::string::npos);
}

TEST_F(ProgramTest, LocaleWithCommaReadsCommaTextsAndStillWritesCsvWithDot)
{
    const std::string locale = "de_DE.UTF-8";
    const ProgramResult defaults = Run({"report"}, locale);
    EXPECT_EQ(defaults.exitStatus, 3) << "the window's default texts use a dot";
    EXPECT_EQ(defaults.err, kInputMessage + "\n");

    const std::vector<std::string> commaTexts{"-D", "6,5", "-H", "1,4", "--LD", "8,0", "-S", "6,5", "-b", "0,65",
                                              "-N", "52,0", "--PR", "1000,0", "--fba", "0,25", "--fbc", "0,75",
                                              "--fs", "0,25"};
    std::vector<std::string> report{"report"};
    report.insert(report.end(), commaTexts.begin(), commaTexts.end());
    const ProgramResult result = Run(report, locale);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::string text = ReadFile(m_folder / "result.txt");
    EXPECT_NE(text.find("    Barrel Diameter (cm)                       =  6,50\r\n"), std::string::npos);

    std::vector<std::string> sweep{"sweep", "PR", "1,5", "2", "2"};
    sweep.insert(sweep.end(), commaTexts.begin(), commaTexts.begin() + 12);
    sweep.insert(sweep.end(), commaTexts.begin() + 14, commaTexts.end());
    const ProgramResult swept = Run(sweep, locale);
    EXPECT_EQ(swept.exitStatus, 0) << swept.err;
    const std::vector<CsvRecord> records = ParseCsv(swept.out);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[1].fields[0], "1.5");
}

TEST_F(ProgramTest, SweepWritesCsvToStandardOutputOrFileAndAPlot)
{
    const ProgramResult toOutput = Run({"sweep", "fbc", "0.5", "1", "6", "--bulk-density", "0.55"});
    EXPECT_EQ(toOutput.exitStatus, 0);
    EXPECT_EQ(toOutput.err, "");
    const std::vector<CsvRecord> records = ParseCsv(toOutput.out);
    ASSERT_EQ(records.size(), 7U);
    EXPECT_EQ(records[0].fields.size(), 18U);
    EXPECT_EQ(records[6].fields[0], "1");

    const ProgramResult toFiles = Run({"sweep", "length-to-diameter", "0.6", "1.2", "61", "--csv", "ld.csv",
                                       "--plot", "ld.svg"});
    EXPECT_EQ(toFiles.exitStatus, 0) << toFiles.err;
    EXPECT_EQ(toFiles.out, "");
    EXPECT_EQ(toFiles.err, "") << "nothing but the program's own lines on standard error";
    EXPECT_EQ(ParseCsv(ReadFile(m_folder / "ld.csv")).size(), 62U);
    EXPECT_NE(ReadFile(m_folder / "ld.svg").find("case 1 negative: run rejected"), std::string::npos);
}

TEST_F(ProgramTest, SweepFileFailuresHaveTheirExitStatus)
{
    const ProgramResult missing = Run({"sweep", "N", "10", "100", "5", "--csv", "missing/x.csv"});
    EXPECT_EQ(missing.exitStatus, 4);
    ExpectOneLine(missing.err);
    const ProgramResult full = Run({"sweep", "N", "10", "100", "5", "--csv", "/dev/full"});
    EXPECT_EQ(full.exitStatus, 7);
    ExpectOneLine(full.err);
    const ProgramResult plot = Run({"sweep", "N", "10", "100", "5", "--plot", "missing/x.png"});
    EXPECT_EQ(plot.exitStatus, 4);
    ExpectOneLine(plot.err);
    const ProgramResult badValue = Run({"sweep", "N", "10", "1OO", "5"});
    EXPECT_EQ(badValue.exitStatus, 3);
    EXPECT_EQ(badValue.err, "feedzone-cli: TO: '1OO' is not a decimal number with '.' as decimal separator\n");
}

TEST_F(ProgramTest, BatchWithOneBadRowGoesOnAndSaysSo)
{
    WriteFile(m_folder / "in.csv", "D,H,LD\r\n6.5,1.4,8.0\r\n6.5,deep,8.0\r\n7.0,1.4,8.0\r\n");
    const ProgramResult result = Run({"batch", "in.csv", "--output", "out.csv"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "feedzone-cli: 1 of 3 rows not ok\n");
    const std::vector<CsvRecord> records = ParseCsv(ReadFile(m_folder / "out.csv"));
    ASSERT_EQ(records.size(), 4U);
    EXPECT_EQ(records[1].fields.back(), "ok");
    EXPECT_EQ(records[2].fields.back(), "input rejected: column H");
    EXPECT_EQ(records[3].fields.back(), "ok");

    WriteFile(m_folder / "good.csv", "LD\n8\n");
    const ProgramResult good = Run({"batch", "good.csv"});
    EXPECT_EQ(good.exitStatus, 0);
    EXPECT_EQ(ParseCsv(good.out).size(), 2U);
}

TEST_F(ProgramTest, BatchInputThatCannotBeUsed)
{
    const ProgramResult missing = Run({"batch", "none.csv"});
    EXPECT_EQ(missing.exitStatus, 4);
    ExpectOneLine(missing.err);
    WriteFile(m_folder / "bad.csv", "D,depth\n6.5,1.4\n");
    const ProgramResult header = Run({"batch", "bad.csv"});
    EXPECT_EQ(header.exitStatus, 3);
    EXPECT_EQ(header.err, "feedzone-cli: bad.csv: unknown column 'depth' in the header\n");
}

} // namespace
} // namespace feedzone::cli::test
