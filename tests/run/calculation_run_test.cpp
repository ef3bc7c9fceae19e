/*
 * Tests CalculationRun end to end against a RecordingFrontEnd, which supplies the parameter texts
 * and the report name and records what the run shows as "dialog", "refresh" or a MessageEvent.
 * Each test checks both the bytes left on disk and the exact order of those events. Invalid texts
 * and names that cannot be opened end the run with one message and leave any existing file as it
 * was. A negative case 1 removes whatever the run wrote, and an arithmetic fault leaves the header
 * and shows nothing. Every run returns a RunOutcome saying how it ended.
 */
#include "run/calculation_run.h"

#include "model/arithmetic_fault.h"
#include "report_file/report_writer.h"
#include "run/evaluation.h"
#include "run/report_buffer.h"
#include "run/report_text.h"
#include "tests/run/test_support.h"
#include "tests/support/front_ends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace feedzone {
namespace {

using test::DefaultReportBytes;
using test::ReadFileBytes;
using test::TempFolder;
using test::MessageEvent;
using test::RecordingFrontEnd;
using test::WriteFileBytes;

// Index of the length-to-diameter text. As the tests below show, "8.0" there gives the default
// report, "0.74" a negative case 1 and "0.70" an arithmetic fault.
constexpr std::size_t kLengthToDiameterField = 2;
// A late field, used to show that an invalid text there is still caught and reported by its own
// index.
constexpr std::size_t kScrewFrictionField = 9;

// Members are built in declaration order, so the folder exists before m_report takes a path in it
// and the front end is given that name.
class CalculationRunTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    std::string m_report = m_folder.File("result.txt");
    RecordingFrontEnd m_frontEnd{m_report};
};

// The default texts must give the golden bytes, followed by exactly the dialog and then the
// refresh.
TEST_F(CalculationRunTest, SuccessWritesTheReportThenShowsTheDialogThenRefreshes)
{
    CalculationRun(m_frontEnd, '.');
    EXPECT_EQ(ReadFileBytes(m_report), DefaultReportBytes());
    EXPECT_EQ(m_frontEnd.m_events, (std::vector<std::string>{"dialog", "refresh"}));
}

// The guard makes the temporary folder current, so a name without a folder must land at the same
// path m_report names.
TEST_F(CalculationRunTest, BareNameIsWrittenInTheCurrentFolder)
{
    const test::CurrentFolderGuard inFolder(m_folder.Path());
    RecordingFrontEnd frontEnd("result.txt");
    CalculationRun(frontEnd, '.');
    EXPECT_EQ(ReadFileBytes(m_report), DefaultReportBytes());
}

// The second run replaces the report instead of appending to it, while the events repeat once per
// run.
TEST_F(CalculationRunTest, SecondRunRewritesTheReportFromScratch)
{
    CalculationRun(m_frontEnd, '.');
    CalculationRun(m_frontEnd, '.');
    EXPECT_EQ(ReadFileBytes(m_report), DefaultReportBytes());
    EXPECT_EQ(m_frontEnd.m_events, (std::vector<std::string>{"dialog", "refresh", "dialog", "refresh"}));
}

// With every point turned into a comma, the texts parse only under ','. substr(2, 56) is the
// 56-byte barrel diameter line after the report's first two bytes, and "95,51" is the case 1
// output.
TEST_F(CalculationRunTest, CommaSeparatorReadsAndWritesCommas)
{
    for (std::string& text : m_frontEnd.m_texts) {
        std::replace(text.begin(), text.end(), '.', ',');
    }
    CalculationRun(m_frontEnd, ',');
    const std::string report = ReadFileBytes(m_report);
    EXPECT_EQ(report.substr(2, 56), "    Barrel Diameter (cm)                       =  6,50\r\n");
    EXPECT_NE(report.find("=  95,51\r\n"), std::string::npos);
    EXPECT_EQ(m_frontEnd.m_events, (std::vector<std::string>{"dialog", "refresh"}));
}

// An empty text, a number with letters after it, and a word. Each must show only the input
// message, must not create a missing report, and must leave an existing one byte for byte, so the
// texts are judged before any file is opened.
TEST_F(CalculationRunTest, InvalidTextEndsTheRunBeforeAnyFileIsTouched)
{
    const struct {
        std::size_t field;
        const char* text;
    } cases[] = {{0, ""}, {5, "52rpm"}, {9, "x"}};
    const std::string earlier = "an earlier report\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingFrontEnd missing(m_folder.File("missing.txt"));
        missing.m_texts[c.field] = c.text;
        CalculationRun(missing, '.');
        EXPECT_EQ(missing.m_events, std::vector<std::string>{MessageEvent(kInputNotProperMessage)});
        EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "missing.txt"));

        WriteFileBytes(m_report, earlier);
        RecordingFrontEnd existing(m_report);
        existing.m_texts[c.field] = c.text;
        CalculationRun(existing, '.');
        EXPECT_EQ(ReadFileBytes(m_report), earlier);
    }
}

// The default texts use points, so under ',' they fail to parse and no file appears.
TEST_F(CalculationRunTest, DefaultTextsFailWithACommaSeparator)
{
    CalculationRun(m_frontEnd, ',');
    EXPECT_EQ(m_frontEnd.m_events, std::vector<std::string>{MessageEvent(kInputNotProperMessage)});
    EXPECT_FALSE(std::filesystem::exists(m_report));
}

// The header fails with the system's ENOENT, and the run must not create the missing folder.
TEST_F(CalculationRunTest, HeaderThatCannotBeOpenedEndsTheRun)
{
    RecordingFrontEnd frontEnd(m_folder.File("missing/result.txt"));
    const RunOutcome outcome = CalculationRun(frontEnd, '.');
    EXPECT_EQ(outcome.ending, RunEnding::HeaderCannotOpen);
    EXPECT_EQ(outcome.openFailure, (ReportOpenFailure{ReportOpenFailureKind::SystemError, ENOENT}));
    EXPECT_EQ(frontEnd.m_events, std::vector<std::string>{MessageEvent(kFileCannotOpenMessage)});
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "missing"));
}

// The run says how it ended; the callers map that to what they report.
TEST_F(CalculationRunTest, ReturnsHowItEnded)
{
    // For invalid text the outcome also names the failing field, checked for an early and a late
    // field. "8,0" fails only because the separator is '.'.
    struct Case {
        const char* name;
        std::string reportName;
        std::size_t field;
        const char* text;
        RunEnding ending;
    };
    const Case cases[] = {
        {"defaults", m_report, kLengthToDiameterField, "8.0", RunEnding::Success},
        {"invalid text", m_report, kLengthToDiameterField, "8,0", RunEnding::InvalidParameterText},
        {"invalid later text", m_report, kScrewFrictionField, "x", RunEnding::InvalidParameterText},
        {"header cannot be opened", m_folder.File("missing/result.txt"), kLengthToDiameterField, "8.0",
         RunEnding::HeaderCannotOpen},
        {"case 1 negative", m_report, kLengthToDiameterField, "0.74", RunEnding::Case1Negative},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFrontEnd frontEnd(c.reportName);
        frontEnd.m_texts[c.field] = c.text;
        const RunOutcome outcome = CalculationRun(frontEnd, '.');
        EXPECT_EQ(outcome.ending, c.ending);
        if (c.ending == RunEnding::InvalidParameterText) {
            EXPECT_EQ(outcome.failedText, c.field);
        }
    }
}

// flock locks on two open descriptions conflict even within one process, so this descriptor acts
// as another program's lock. It is reported as Locked, with no error number.
TEST_F(CalculationRunTest, HeaderOfALockedFileLeavesItUntouched)
{
    const std::string earlier = "an earlier report\r\n";
    WriteFileBytes(m_report, earlier);
    const int other = ::open(m_report.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const RunOutcome outcome = CalculationRun(m_frontEnd, '.');
    ::close(other);
    EXPECT_EQ(outcome.openFailure, ReportOpenFailure{.kind = ReportOpenFailureKind::Locked});
    EXPECT_EQ(m_frontEnd.m_events, std::vector<std::string>{MessageEvent(kFileCannotOpenMessage)});
    EXPECT_EQ(ReadFileBytes(m_report), earlier);
}

// The outcome carries the same model ending that EvaluateParameterSet gives. The file keeps only
// the header, and no event is shown, since the caller decides what to report.
TEST_F(CalculationRunTest, ArithmeticFaultLeavesTheHeaderAndReturnsTheEvaluation)
{
    m_frontEnd.m_texts[kLengthToDiameterField] = "0.70";
    const RunOutcome outcome = CalculationRun(m_frontEnd, '.');
    ASSERT_EQ(outcome.ending, RunEnding::ArithmeticFault);
    const OperatingParameters params = *ReadParameterTexts(m_frontEnd.m_texts, '.').params;
    ASSERT_TRUE(outcome.evaluation.has_value());
    EXPECT_EQ(outcome.evaluation->ending, EvaluateParameterSet(params).ending);
    EXPECT_EQ(outcome.evaluation->ending.kind, ModelEndingKind::Fault);
    EXPECT_EQ(ReadFileBytes(m_report), ReportHeaderText(params, '.'));
    EXPECT_TRUE(m_frontEnd.m_events.empty());
}

// The same run with the report kept in memory: the bytes the file would hold,
// and nothing after a rejected run.
TEST(CalculationRunIntoMemory, HoldsTheBytesTheFileWould)
{
    // Only the negative case 1 run marks the buffer discarded, and its bytes must then be empty.
    const struct {
        const char* what;
        const char* lengthToDiameter;
        RunEnding ending;
        bool discarded;
    } cases[] = {
        {"complete", "8.0", RunEnding::Success, false},
        {"fault", "0.70", RunEnding::ArithmeticFault, false},
        {"case 1 negative", "0.74", RunEnding::Case1Negative, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingFrontEnd frontEnd("result.txt");
        frontEnd.m_texts[kLengthToDiameterField] = c.lengthToDiameter;
        ReportBytes report;
        const RunOutcome outcome = CalculationRun(frontEnd, '.', ReportIntoMemory(report));
        EXPECT_EQ(outcome.ending, c.ending);
        EXPECT_EQ(report.discarded, c.discarded);
        const OperatingParameters params = *outcome.params;
        if (c.ending == RunEnding::Success) {
            EXPECT_EQ(report.bytes, DefaultReportBytes());
        } else if (c.ending == RunEnding::ArithmeticFault) {
            EXPECT_EQ(report.bytes, ReportHeaderText(params, '.'));
        } else {
            EXPECT_EQ(report.bytes, "");
        }
    }
}

// A complete report left by the first run is still removed. The rejecting run shows the
// pressure-ratio message and a refresh, but no dialog.
TEST_F(CalculationRunTest, NegativeCaseOneDeletesEvenAnEarlierCompleteReport)
{
    CalculationRun(m_frontEnd, '.');
    ASSERT_EQ(ReadFileBytes(m_report), DefaultReportBytes());
    m_frontEnd.m_events.clear();

    m_frontEnd.m_texts[kLengthToDiameterField] = "0.74";
    CalculationRun(m_frontEnd, '.');
    EXPECT_FALSE(std::filesystem::exists(m_report));
    EXPECT_EQ(m_frontEnd.m_events,
              (std::vector<std::string>{MessageEvent(kPressureRatioTooHighMessage), "refresh"}));
}

// The name may lead through links to the file a run writes. A rejected run
// removes the name and the file it emptied, so nothing it wrote survives; the
// links it passed on the way, and everything else, stay.
TEST_F(CalculationRunTest, NegativeCaseOneThroughLinksRemovesTheNameAndTheFileWritten)
{
    // The cases depend on their order. The run removes result.txt and the target, and the test
    // removes the middle links, so the next case can create them again. The last case finds no
    // target and lets the run create one through the dangling link, which must then go too.
    const std::filesystem::path folder = m_folder.Path();
    std::filesystem::create_directory(folder / "kept");
    const std::filesystem::path target = folder / "kept" / "target.txt";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // name, where it points
    } cases[] = {
        {"link", {{"result.txt", "kept/target.txt"}}},
        {"absolute link", {{"result.txt", target.string()}}},
        {"chain of links", {{"result.txt", "middle.txt"}, {"middle.txt", "kept/target.txt"}}},
        {"link to a missing file", {{"result.txt", "kept/target.txt"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_frontEnd.m_events.clear();
        if (std::string_view(c.what) != "link to a missing file") {
            WriteFileBytes(target.string(), "an earlier report\r\n");
        }
        WriteFileBytes((folder / "other.txt").string(), "another file\r\n");
        for (const auto& [name, to] : c.links) {
            std::filesystem::create_symlink(to, folder / name);
        }

        m_frontEnd.m_texts[kLengthToDiameterField] = "0.74";
        CalculationRun(m_frontEnd, '.');
        EXPECT_EQ(m_frontEnd.m_events,
                  (std::vector<std::string>{MessageEvent(kPressureRatioTooHighMessage), "refresh"}));
        // symlink_status looks at the name itself, so a dangling link left behind would still
        // count as present.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_report)));
        EXPECT_FALSE(std::filesystem::exists(target));
        for (const auto& [name, to] : c.links) {
            if (name != "result.txt") {
                EXPECT_TRUE(std::filesystem::is_symlink(folder / name)) << name;
                std::filesystem::remove(folder / name);
            }
        }
        EXPECT_EQ(ReadFileBytes((folder / "other.txt").string()), "another file\r\n");
        EXPECT_TRUE(std::filesystem::is_directory(folder / "kept"));
    }
}

TEST_F(CalculationRunTest, RunThroughALinkWritesTheFileItLeadsTo)
{
    std::filesystem::create_directory(m_folder.Path() / "kept");
    WriteFileBytes(m_folder.File("kept/target.txt"), "an earlier report\r\n");
    std::filesystem::create_symlink("kept/target.txt", m_report);
    CalculationRun(m_frontEnd, '.');
    EXPECT_EQ(m_frontEnd.m_events, (std::vector<std::string>{"dialog", "refresh"}));
    EXPECT_TRUE(std::filesystem::is_symlink(m_report));
    EXPECT_EQ(ReadFileBytes(m_folder.File("kept/target.txt")), DefaultReportBytes());
}

// The record lock lasts only for the inner block, and the run falls inside it.
TEST_F(CalculationRunTest, HeaderOfAFileWithARecordLockLeavesItUntouched)
{
    const std::string earlier = "an earlier report\r\n";
    WriteFileBytes(m_report, earlier);
    {
        const test::LockHolder holder(m_report, test::LockKind::RecordWrite);
        ASSERT_TRUE(holder.Holding());
        CalculationRun(m_frontEnd, '.');
    }
    EXPECT_EQ(m_frontEnd.m_events, std::vector<std::string>{MessageEvent(kFileCannotOpenMessage)});
    EXPECT_EQ(ReadFileBytes(m_report), earlier);
}

// Files may grow to 700 bytes: the header and the first case line fit, the second
// case line does not.
TEST_F(CalculationRunTest, WriteFailureEndsTheRunWithItsErrorNumber)
{
    // Exit code 1 means the wrong ending. Exit code 2 means a wrong error number, or an event was
    // shown when a write failure must show nothing.
    const int exitCode = test::ExitCodeUnderFileSizeLimit(700, [this] {
        const RunOutcome outcome = CalculationRun(m_frontEnd, '.');
        if (outcome.ending != RunEnding::WriteFailure) {
            return 1;
        }
        return outcome.writeErrorNumber == EFBIG && m_frontEnd.m_events.empty() ? 0 : 2;
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(ReadFileBytes(m_report), DefaultReportBytes().substr(0, 700));
}

TEST_F(CalculationRunTest, LongNameUsesItsFirst255Bytes)
{
    const test::CurrentFolderGuard inFolder(m_folder.Path());
    RecordingFrontEnd frontEnd(std::string(300, 'r'));
    CalculationRun(frontEnd, '.');
    EXPECT_EQ(ReadFileBytes(m_folder.File(std::string(255, 'r'))), DefaultReportBytes());
    EXPECT_EQ(frontEnd.m_events, (std::vector<std::string>{"dialog", "refresh"}));
}

// At most 255 bytes are kept, moving back to the start of any UTF-8 character the cut would split.
// With 252 'a' the four-byte character spans bytes 252 to 255, so byte 255 falls inside it and the
// cut drops back to 252. With 253 'a' the two-byte character ends at byte 254 and stays. Stray
// continuation bytes are cut at exactly 255.
TEST(CutReportFileName, KeepsAtMost255BytesAndNeverSplitsACharacter)
{
    const std::string euro = "\xE2\x82\xAC";            // three bytes
    const std::string eAcute = "\xC3\xA9";              // two bytes
    const std::string emoji = "\xF0\x9F\x98\x80";       // four bytes
    const std::string stray = "\x80\x80\x80\x80\x80";   // not UTF-8
    const struct {
        const char* what;
        std::string name;
        std::string cut;
    } cases[] = {
        {"empty", "", ""},
        {"short", "result.txt", "result.txt"},
        {"exactly 255", std::string(255, 'a'), std::string(255, 'a')},
        {"300 single bytes", std::string(300, 'a'), std::string(255, 'a')},
        {"character ends at the limit", std::string(253, 'a') + eAcute + "b", std::string(253, 'a') + eAcute},
        {"two-byte character across", std::string(254, 'a') + eAcute, std::string(254, 'a')},
        {"three-byte character across", std::string(253, 'a') + euro + "b", std::string(253, 'a')},
        {"four-byte character across", std::string(252, 'a') + emoji + "b", std::string(252, 'a')},
        {"last byte of a four-byte character", std::string(254, 'a') + emoji, std::string(254, 'a')},
        {"not UTF-8", std::string(250, 'a') + stray + stray, std::string(250, 'a') + stray},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CutReportFileName(c.name), c.cut);
    }
}

} // namespace
} // namespace feedzone
