#include "run/result_report.h"

#include "run/io_fault.h"
#include "tests/run/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace feedzone {
namespace {

using test::DefaultReportBytes;
using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

constexpr OperatingParameters kDefaultParameters{6.5, 1.4, 8.0, 6.5, 0.65, 52.0, 1000.0, 0.25, 0.75, 0.25};
constexpr double kDefaultOutputs[] = {95.514, 102.147, 100.059, 97.919};

constexpr std::size_t kLabelBytes = 50;
constexpr std::size_t kHeaderBytes = 630;
constexpr std::size_t kHeaderAndCasesBytes = 860;
constexpr std::size_t kReportBytes = 1166;

TEST(ReportText, StagesMakeTheDefaultReport)
{
    const std::string golden = DefaultReportBytes();
    ASSERT_EQ(golden.size(), kReportBytes);

    const std::string header = ReportHeaderText(kDefaultParameters, '.');
    EXPECT_EQ(header, golden.substr(0, kHeaderBytes));

    std::string report = header;
    for (int caseNumber = 1; caseNumber <= 4; ++caseNumber) {
        report += ReportCaseLineText(caseNumber, kDefaultOutputs[caseNumber - 1], '.');
    }
    EXPECT_EQ(report, golden.substr(0, kHeaderAndCasesBytes));
    report += ReportNoteBlockText();
    EXPECT_EQ(report, golden);
}

// Every value of the header, and nothing in the labels, takes the separator.
TEST(ReportText, CommaSeparatorReachesEveryValue)
{
    const std::string withPoint = ReportHeaderText(kDefaultParameters, '.');
    std::string expected;
    std::size_t lineStart = 0;
    while (lineStart < withPoint.size()) {
        const std::size_t lineEnd = withPoint.find("\r\n", lineStart) + 2;
        std::string line = withPoint.substr(lineStart, lineEnd - lineStart);
        if (line.size() > kLabelBytes + 2) {
            std::replace(line.begin() + kLabelBytes, line.end(), '.', ',');
        }
        expected += line;
        lineStart = lineEnd;
    }
    const std::string withComma = ReportHeaderText(kDefaultParameters, ',');
    EXPECT_EQ(withComma, expected);
    EXPECT_EQ(withComma.substr(2, 56), "    Barrel Diameter (cm)                       =  6,50\r\n");
    EXPECT_EQ(ReportCaseLineText(2, 102.147, ','),
              "    Output - Case 2 (cm3/sec)                  =  102,15\r\n");
}

TEST(ReportText, NegativeCaseOutputKeepsItsSign)
{
    EXPECT_EQ(ReportCaseLineText(3, -4.567, '.'),
              "    Output - Case 3 (cm3/sec)                  =  -4.57\r\n");
}

TEST(ReportText, CaseNumberOutsideOneToFourIsRefused)
{
    EXPECT_THROW(ReportCaseLineText(0, 1.0, '.'), std::out_of_range);
    EXPECT_THROW(ReportCaseLineText(5, 1.0, '.'), std::out_of_range);
}

// A writer on a file in a temporary folder that records the messages it shows.
class ReportWriterTest : public ::testing::Test {
protected:
    ReportWriter Writer(const std::string& fileName)
    {
        return ReportWriter(fileName, '.', [this](std::string_view text) { m_messages.emplace_back(text); });
    }

    void ExpectOneOpenFailureMessage()
    {
        EXPECT_EQ(m_messages, std::vector<std::string>{std::string(kFileCannotOpenMessage)});
    }

    static bool WriteFullReport(ReportWriter& writer)
    {
        bool written = writer.BeginReport(kDefaultParameters);
        for (int caseNumber = 1; caseNumber <= 4; ++caseNumber) {
            written = written && writer.AppendCaseLine(caseNumber, kDefaultOutputs[caseNumber - 1]);
        }
        return written && writer.AppendNoteBlock();
    }

    TempFolder m_folder;
    std::string m_report = m_folder.File("result.txt");
    std::vector<std::string> m_messages;
};

TEST_F(ReportWriterTest, EachStageLeavesTheFileCompleteUpToIt)
{
    const std::string golden = DefaultReportBytes();
    ReportWriter writer = Writer(m_report);

    ASSERT_TRUE(writer.BeginReport(kDefaultParameters));
    EXPECT_EQ(ReadFileBytes(m_report), golden.substr(0, kHeaderBytes));
    for (int caseNumber = 1; caseNumber <= 4; ++caseNumber) {
        ASSERT_TRUE(writer.AppendCaseLine(caseNumber, kDefaultOutputs[caseNumber - 1]));
    }
    EXPECT_EQ(ReadFileBytes(m_report), golden.substr(0, kHeaderAndCasesBytes));
    ASSERT_TRUE(writer.AppendNoteBlock());
    EXPECT_EQ(ReadFileBytes(m_report), golden);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ReportWriterTest, BeginReportReplacesALongerFile)
{
    WriteFileBytes(m_report, std::string(10 * 1024, 'x'));
    ReportWriter writer = Writer(m_report);
    ASSERT_TRUE(writer.BeginReport(kDefaultParameters));
    EXPECT_EQ(ReadFileBytes(m_report), DefaultReportBytes().substr(0, kHeaderBytes));
}

TEST_F(ReportWriterTest, TwoReportsUnderOneNameLeaveOne)
{
    ReportWriter writer = Writer(m_report);
    ASSERT_TRUE(WriteFullReport(writer));
    ASSERT_TRUE(WriteFullReport(writer));
    EXPECT_EQ(ReadFileBytes(m_report), DefaultReportBytes());
}

TEST_F(ReportWriterTest, NewFileTakesTheUsualPermissions)
{
    const mode_t previous = ::umask(022);
    ReportWriter writer = Writer(m_report);
    const bool written = writer.BeginReport(kDefaultParameters);
    ::umask(previous);
    ASSERT_TRUE(written);
    struct stat status {};
    ASSERT_EQ(::stat(m_report.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644U);
}

// Names that cannot be opened for writing a report. Whatever lies under a name
// must be left exactly as it was, and a missing name must stay missing.
TEST_F(ReportWriterTest, BeginReportRefusesNamesThatCannotBeOpened)
{
    const std::string earlier = "an earlier report\r\n";
    WriteFileBytes(m_report, earlier);
    ASSERT_EQ(::mkfifo(m_folder.File("pipe").c_str(), 0666), 0);
    std::filesystem::create_directory(m_folder.Path() / "folder");

    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"empty name", ""},
        {"missing folder", m_folder.File("missing/result.txt")},
        {"existing folder", m_folder.File("folder")},
        {"FIFO without a reader", m_folder.File("pipe")},
        {"character device", "/dev/null"},
        {"NUL byte after an existing name", m_report + std::string(1, '\0') + "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        ReportWriter writer = Writer(c.name);
        EXPECT_FALSE(writer.BeginReport(kDefaultParameters));
        ExpectOneOpenFailureMessage();
    }
    EXPECT_EQ(ReadFileBytes(m_report), earlier);
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "missing"));
    EXPECT_TRUE(std::filesystem::is_fifo(m_folder.Path() / "pipe"));
}

TEST_F(ReportWriterTest, FileLockedByAnotherWriterIsLeftAlone)
{
    ReportWriter writer = Writer(m_report);
    ASSERT_TRUE(writer.BeginReport(kDefaultParameters));
    const std::string header = ReadFileBytes(m_report);

    const int other = ::open(m_report.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(writer.BeginReport(kDefaultParameters));
    EXPECT_FALSE(writer.AppendCaseLine(1, kDefaultOutputs[0]));
    EXPECT_FALSE(writer.AppendNoteBlock());
    ::close(other);

    EXPECT_EQ(m_messages, std::vector<std::string>(3, std::string(kFileCannotOpenMessage)));
    EXPECT_EQ(ReadFileBytes(m_report), header);
}

TEST_F(ReportWriterTest, ReadOnlyFileCannotBeOpened)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write read-only files";
    }
    WriteFileBytes(m_report, "kept\r\n");
    ASSERT_EQ(::chmod(m_report.c_str(), 0444), 0);
    ReportWriter writer = Writer(m_report);
    EXPECT_FALSE(writer.BeginReport(kDefaultParameters));
    EXPECT_FALSE(writer.AppendNoteBlock());
    EXPECT_EQ(m_messages, std::vector<std::string>(2, std::string(kFileCannotOpenMessage)));
    EXPECT_EQ(ReadFileBytes(m_report), "kept\r\n");
}

TEST_F(ReportWriterTest, AppendingStagesNeverCreateARemovedFile)
{
    ReportWriter writer = Writer(m_report);
    ASSERT_TRUE(writer.BeginReport(kDefaultParameters));
    ASSERT_EQ(::unlink(m_report.c_str()), 0);

    EXPECT_FALSE(writer.AppendCaseLine(1, kDefaultOutputs[0]));
    ExpectOneOpenFailureMessage();
    m_messages.clear();
    EXPECT_FALSE(writer.AppendNoteBlock());
    ExpectOneOpenFailureMessage();
    EXPECT_FALSE(std::filesystem::exists(m_report));
}

TEST_F(ReportWriterTest, AppendingStagesRefuseAFileReplacedByAFifo)
{
    ReportWriter writer = Writer(m_report);
    ASSERT_TRUE(writer.BeginReport(kDefaultParameters));
    ASSERT_EQ(::unlink(m_report.c_str()), 0);
    ASSERT_EQ(::mkfifo(m_report.c_str(), 0666), 0);

    EXPECT_FALSE(writer.AppendCaseLine(1, kDefaultOutputs[0]));
    ExpectOneOpenFailureMessage();
}

// The child may grow files to 700 bytes: the header (630) and the first case line
// (57) fit, the second case line is cut short by the limit.
TEST_F(ReportWriterTest, WriteFailureAfterTheOpenIsAFaultAndReleasesTheFile)
{
    const int exitCode = test::ExitCodeUnderFileSizeLimit(700, [this] {
        ReportWriter writer = Writer(m_report);
        if (!writer.BeginReport(kDefaultParameters) || !writer.AppendCaseLine(1, kDefaultOutputs[0])) {
            return 1;
        }
        try {
            writer.AppendCaseLine(2, kDefaultOutputs[1]);
            return 2;
        } catch (const IoFault& fault) {
            if (fault.ErrorNumber() != EFBIG || std::string(fault.what()) != "I/O エラー (27)") {
                return 3;
            }
        }
        // The descriptor is closed: the lock it held is gone.
        const int other = ::open(m_report.c_str(), O_RDWR | O_CLOEXEC);
        const bool unlocked = other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) == 0;
        ::close(other);
        return unlocked && m_messages.empty() ? 0 : 4;
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(ReadFileBytes(m_report), DefaultReportBytes().substr(0, 700));
}

TEST_F(ReportWriterTest, HeaderWriteFailureIsAFault)
{
    const int exitCode = test::ExitCodeUnderFileSizeLimit(100, [this] {
        ReportWriter writer = Writer(m_report);
        try {
            writer.BeginReport(kDefaultParameters);
        } catch (const IoFault& fault) {
            return fault.ErrorNumber() == EFBIG ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(ReadFileBytes(m_report), DefaultReportBytes().substr(0, 100));
}

} // namespace
} // namespace feedzone
