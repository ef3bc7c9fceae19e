/*
 * Tests the report text in its three stages and the ReportWriter that puts them into a named file.
 * BeginReport creates or empties the file and writes the header. AppendCaseLine and
 * AppendNoteBlock open the same name again and add their parts, and DiscardReport removes what the
 * writer wrote. Every stage refuses a file that is not regular, has no write bit or is locked by
 * anyone else, records why in LastOpenFailure, shows one message through the callback and leaves
 * the file as it was. A write that fails after a successful open throws an IoFault instead.
 */
#include "run/report_text.h"
#include "report_file/report_writer.h"

#include "messages/fault_text.h"
#include "model/parameter_table.h"
#include "run/io_fault.h"
#include "tests/run/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace feedzone {
namespace {

using test::DefaultReportBytes;
using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

// The four case outputs of the default parameters, written into the report as 95.51, 102.15 and so
// on.
constexpr double kDefaultOutputs[] = {95.514, 102.147, 100.059, 97.919};

// Header bytes before the value part of a line, from which on a point is a separator.
constexpr std::size_t kLabelBytes = 50;
// Offsets into the 1166-byte default report: the header ends at 630, and the four case lines add
// 230 bytes.
constexpr std::size_t kHeaderBytes = 630;
constexpr std::size_t kHeaderAndCasesBytes = 860;
constexpr std::size_t kReportBytes = 1166;

// Joined in order, the stages must equal the golden bytes, each ending exactly at its offset.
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
    // Builds the expected comma text line by line from the point text. Lines no longer than the
    // label plus "\r\n" are copied unchanged, and elsewhere only bytes from kLabelBytes on are
    // changed, so a point in a label would stay. The loop relies on every header line ending in
    // "\r\n".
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

// -4.567 keeps its minus sign and rounds to -4.57.
TEST(ReportText, NegativeCaseOutputKeepsItsSign)
{
    EXPECT_EQ(ReportCaseLineText(3, -4.567, '.'),
              "    Output - Case 3 (cm3/sec)                  =  -4.57\r\n");
}

// Only cases 1 to 4 have a line.
TEST(ReportText, CaseNumberOutsideOneToFourIsRefused)
{
    EXPECT_THROW(ReportCaseLineText(0, 1.0, '.'), std::out_of_range);
    EXPECT_THROW(ReportCaseLineText(5, 1.0, '.'), std::out_of_range);
}

// A writer on a file in a temporary folder that records the messages it shows.
class ReportWriterTest : public ::testing::Test {
protected:
    // Every writer uses '.' and collects each message it would show, so tests can count refusing
    // stages.
    ReportWriter Writer(const std::string& fileName)
    {
        return ReportWriter(fileName, '.', [this](std::string_view text) { m_messages.emplace_back(text); });
    }

    void ExpectOneOpenFailureMessage()
    {
        EXPECT_EQ(m_messages, std::vector<std::string>{std::string(kFileCannotOpenMessage)});
    }

    // The && skips every stage after the first one that returns false.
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

// After each call the file on disk already holds the report up to that stage.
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

// A 10 KiB earlier file is truncated, so none of its tail survives past the header.
TEST_F(ReportWriterTest, BeginReportReplacesALongerFile)
{
    WriteFileBytes(m_report, std::string(10 * 1024, 'x'));
    ReportWriter writer = Writer(m_report);
    ASSERT_TRUE(writer.BeginReport(kDefaultParameters));
    EXPECT_EQ(ReadFileBytes(m_report), DefaultReportBytes().substr(0, kHeaderBytes));
}

// BeginReport on the same writer starts the file over, so two full reports leave one.
TEST_F(ReportWriterTest, TwoReportsUnderOneNameLeaveOne)
{
    ReportWriter writer = Writer(m_report);
    ASSERT_TRUE(WriteFullReport(writer));
    ASSERT_TRUE(WriteFullReport(writer));
    EXPECT_EQ(ReadFileBytes(m_report), DefaultReportBytes());
}

// Under mask 022 a new file must come out 0644. The mask is restored at once so other tests keep
// theirs.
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
    // Each name must fail with exactly one message. The embedded NUL makes a name whose C string
    // is the existing report, yet it must be refused rather than opened as that file. The checks
    // after the loop show the report, the missing folder and the FIFO all as they were.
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

// Why the header stage could not open a name: a file refused for its kind, its
// permissions or another program's lock, or the system's own error number.
TEST_F(ReportWriterTest, BeginReportTellsWhyTheNameDidNotOpen)
{
    using Kind = ReportOpenFailureKind;
    // Refusals for a file's kind, mode or lock carry no error number. SystemError carries errno,
    // here ENOENT, EISDIR or EINVAL.
    const std::string readOnly = m_folder.File("read-only.txt");
    WriteFileBytes(readOnly, "kept\r\n");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const std::string locked = m_folder.File("locked.txt");
    WriteFileBytes(locked, "kept\r\n");
    const test::LockHolder holder(locked, test::LockKind::RecordWrite);
    ASSERT_TRUE(holder.Holding());
    ASSERT_EQ(::mkfifo(m_folder.File("pipe").c_str(), 0666), 0);
    std::filesystem::create_directory(m_folder.Path() / "folder");

    const struct {
        const char* what;
        std::string name;
        ReportOpenFailure failure;
    } cases[] = {
        {"FIFO", m_folder.File("pipe"), {.kind = Kind::NotRegularFile}},
        {"character device", "/dev/null", {.kind = Kind::NotRegularFile}},
        {"read-only file", readOnly, {.kind = Kind::ReadOnly}},
        {"file locked by another program", locked, {.kind = Kind::Locked}},
        {"missing folder", m_folder.File("missing/result.txt"), {Kind::SystemError, ENOENT}},
        {"existing folder", m_folder.File("folder"), {Kind::SystemError, EISDIR}},
        {"empty name", "", {Kind::SystemError, ENOENT}},
        {"NUL byte after an existing name", readOnly + std::string(1, '\0') + "x", {Kind::SystemError, EINVAL}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReportWriter writer = Writer(c.name);
        EXPECT_FALSE(writer.BeginReport(kDefaultParameters));
        EXPECT_EQ(writer.LastOpenFailure(), c.failure);
    }
}

// The appending stages tell why the file the header went into no longer opens.
TEST_F(ReportWriterTest, AppendingStagesTellWhyTheFileDidNotOpen)
{
    using Kind = ReportOpenFailureKind;
    // Each case writes the header, changes what lies under the name, and expects both appending
    // stages to give the same reason. Unlinking first clears the previous case's FIFO or read-only
    // file. The flock case comes last on its own, since its holder must stay in scope.
    const auto replaceByFifo = [this] {
        ::unlink(m_report.c_str());
        return ::mkfifo(m_report.c_str(), 0666) == 0;
    };
    const struct {
        const char* what;
        std::function<bool()> change;
        ReportOpenFailure failure;
    } cases[] = {
        {"removed", [this] { return ::unlink(m_report.c_str()) == 0; }, {Kind::SystemError, ENOENT}},
        {"replaced by a FIFO", replaceByFifo, {.kind = Kind::NotRegularFile}},
        {"made read-only", [this] { return ::chmod(m_report.c_str(), 0444) == 0; }, {.kind = Kind::ReadOnly}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(m_report.c_str());
        ReportWriter writer = Writer(m_report);
        ASSERT_TRUE(writer.BeginReport(kDefaultParameters));
        ASSERT_TRUE(c.change());
        EXPECT_FALSE(writer.AppendCaseLine(1, kDefaultOutputs[0]));
        EXPECT_EQ(writer.LastOpenFailure(), c.failure);
        EXPECT_FALSE(writer.AppendNoteBlock());
        EXPECT_EQ(writer.LastOpenFailure(), c.failure);
    }

    ::unlink(m_report.c_str());
    ReportWriter writer = Writer(m_report);
    ASSERT_TRUE(writer.BeginReport(kDefaultParameters));
    const test::LockHolder holder(m_report, test::LockKind::Flock);
    ASSERT_TRUE(holder.Holding());
    EXPECT_FALSE(writer.AppendCaseLine(1, kDefaultOutputs[0]));
    EXPECT_EQ(writer.LastOpenFailure(), ReportOpenFailure{.kind = Kind::Locked});
}

// BeginReport is refused too, so the header it wrote earlier is not emptied, and each of the three
// refusals shows its own message.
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

// No write permission for anyone means read-only, for the superuser too. Every
// stage refuses such a file and leaves it as it was.
TEST_F(ReportWriterTest, ReadOnlyFileCannotBeOpened)
{
    // None of these modes has a write bit. Unlinking first means the previous read-only file is
    // replaced rather than written through.
    for (const mode_t mode : {0444U, 0400U, 0555U}) {
        SCOPED_TRACE(mode);
        m_messages.clear();
        ::unlink(m_report.c_str());
        WriteFileBytes(m_report, "kept\r\n");
        ASSERT_EQ(::chmod(m_report.c_str(), mode), 0);
        ReportWriter writer = Writer(m_report);
        EXPECT_FALSE(writer.BeginReport(kDefaultParameters));
        EXPECT_FALSE(writer.AppendCaseLine(1, kDefaultOutputs[0]));
        EXPECT_FALSE(writer.AppendNoteBlock());
        EXPECT_EQ(m_messages, std::vector<std::string>(3, std::string(kFileCannotOpenMessage)));
        EXPECT_EQ(ReadFileBytes(m_report), "kept\r\n");
    }
}

// A file the writer creates is its own to write, whatever the file creation mask
// leaves of its permissions.
TEST_F(ReportWriterTest, NewFileUnderAMaskWithoutWritePermissionIsWritten)
{
    // Mask 0277 leaves the new file without an owner write bit, yet the writer that created it
    // must still write the header.
    const mode_t previous = ::umask(0277);
    ReportWriter writer = Writer(m_report);
    const bool written = writer.BeginReport(kDefaultParameters);
    ::umask(previous);
    EXPECT_TRUE(written);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(ReadFileBytes(m_report), DefaultReportBytes().substr(0, kHeaderBytes));
}

// Another program's lock of any kind keeps every stage off the file.
TEST_F(ReportWriterTest, FileLockedByAnotherProgramIsLeftAlone)
{
    using test::LockKind;
    // Each lock lives only in the inner block, and all three stages must refuse while it is held.
    // Once every holder is gone, a full report succeeds on the same writer.
    ReportWriter writer = Writer(m_report);
    ASSERT_TRUE(writer.BeginReport(kDefaultParameters));
    const std::string header = ReadFileBytes(m_report);

    for (const LockKind kind : {LockKind::Flock, LockKind::RecordWrite, LockKind::RecordRead, LockKind::Lockf,
                                LockKind::OpenFileDescription}) {
        SCOPED_TRACE(test::LockKindName(kind));
        m_messages.clear();
        {
            const test::LockHolder holder(m_report, kind);
            ASSERT_TRUE(holder.Holding());
            EXPECT_FALSE(writer.BeginReport(kDefaultParameters));
            EXPECT_FALSE(writer.AppendCaseLine(1, kDefaultOutputs[0]));
            EXPECT_FALSE(writer.AppendNoteBlock());
        }
        EXPECT_EQ(m_messages, std::vector<std::string>(3, std::string(kFileCannotOpenMessage)));
        EXPECT_EQ(ReadFileBytes(m_report), header);
    }
    m_messages.clear();
    EXPECT_TRUE(WriteFullReport(writer)) << "every lock is gone with its holder";
    EXPECT_EQ(ReadFileBytes(m_report), DefaultReportBytes());
}

// An open file description lock conflicts with a lock of this process itself, so
// no second process is needed to see that the stages take one.
TEST_F(ReportWriterTest, FileWithAnOpenFileDescriptionLockOfThisProcessIsLeftAlone)
{
    WriteFileBytes(m_report, "kept\r\n");
    const int other = ::open(m_report.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // l_start and l_len stay zero, which locks from the start of the file to its end.
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &region), 0);
    ReportWriter writer = Writer(m_report);
    EXPECT_FALSE(writer.BeginReport(kDefaultParameters));
    EXPECT_FALSE(writer.AppendNoteBlock());
    ::close(other);
    EXPECT_EQ(m_messages, std::vector<std::string>(2, std::string(kFileCannotOpenMessage)));
    EXPECT_EQ(ReadFileBytes(m_report), "kept\r\n");
}

// After the file is removed, neither appending stage may create it again, and each shows one
// message.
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

// A report discarded through a link takes the link and the file written with it;
// a file that has taken the written file's place since, or a file of a writer that
// has written nothing, is not the writer's to remove.
TEST_F(ReportWriterTest, DiscardRemovesOnlyWhatTheWriterWrote)
{
    // The header went through the link into target.txt, and the rename then put a different file
    // there, so discard removes only the link. A writer that never began and one whose BeginReport
    // was refused remove nothing. The one message comes from the refused writer.
    const std::string target = m_folder.File("target.txt");
    WriteFileBytes(target, "an earlier report\r\n");
    std::filesystem::create_symlink("target.txt", m_report);
    ReportWriter writer = Writer(m_report);
    ASSERT_TRUE(writer.BeginReport(kDefaultParameters));
    WriteFileBytes(m_folder.File("replacement.txt"), "another file\r\n");
    std::filesystem::rename(m_folder.File("replacement.txt"), target);

    writer.DiscardReport();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_report)));
    EXPECT_EQ(ReadFileBytes(target), "another file\r\n");

    ReportWriter idle = Writer(target);
    idle.DiscardReport();
    EXPECT_EQ(ReadFileBytes(target), "another file\r\n");

    ReportWriter refused = Writer(target);
    {
        const test::LockHolder holder(target, test::LockKind::RecordWrite);
        ASSERT_TRUE(holder.Holding());
        EXPECT_FALSE(refused.BeginReport(kDefaultParameters));
    }
    refused.DiscardReport();
    EXPECT_EQ(ReadFileBytes(target), "another file\r\n");
    ExpectOneOpenFailureMessage();
}

// The name is gone and the folder is empty, so the writer leaves no other file behind.
TEST_F(ReportWriterTest, DiscardRemovesTheFileWrittenAndItsName)
{
    ReportWriter writer = Writer(m_report);
    ASSERT_TRUE(writer.BeginReport(kDefaultParameters));
    writer.DiscardReport();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_report)));
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

// Another program may lock a file in the instant between its creation by
// BeginReport and the writer's own lock. The writer then removes the file it has
// just created instead of leaving an empty one behind. The instant is held open
// with a permission event: the writer's open of the new file waits until this
// test has locked the file through the descriptor the event carries.
TEST_F(ReportWriterTest, NewFileLockedBeforeTheWriterLocksItIsRemovedAgain)
{
    // FAN_CLASS_CONTENT is needed for permission events. The test skips without privilege or
    // kernel support, and otherwise marks opens of every file in the temporary folder.
    const int monitor = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDWR | O_CLOEXEC);
    if (monitor < 0 && errno == EPERM) {
        GTEST_SKIP() << "permission events need the superuser";
    }
    ASSERT_GE(monitor, 0) << std::strerror(errno);
    if (::fanotify_mark(monitor, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD,
                        m_folder.Path().c_str()) != 0) {
        const int error = errno;
        ::close(monitor);
        if (error == EINVAL) {
            GTEST_SKIP() << "the kernel has no permission events";
        }
        FAIL() << std::strerror(error);
    }

    // The child has its own copy of m_messages after the fork and reports through its exit status
    // whether BeginReport failed with exactly one message.
    const pid_t child = ::fork();
    if (child == 0) {
        ReportWriter writer = Writer(m_report);
        ::_exit(!writer.BeginReport(kDefaultParameters) && m_messages.size() == 1 ? 0 : 1);
    }
    ASSERT_GT(child, 0);

    // Every open is let through; the first, the writer's, only once its file is locked.
    int lockedFile = -1;
    int status = 0;
    // Polls in 100 ms steps until the child exits. Each event must be answered FAN_ALLOW, or the
    // opener stays blocked. The first open by the child whose file can be flocked stays locked
    // through the event's descriptor until the child is gone, and every other descriptor is closed
    // at once.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        pollfd ready{monitor, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) {
            continue;
        }
        alignas(fanotify_event_metadata) char buffer[4096];
        const ssize_t length = ::read(monitor, buffer, sizeof buffer);
        auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
        for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
            if (lockedFile < 0 && event->pid == child && ::flock(event->fd, LOCK_EX | LOCK_NB) == 0) {
                lockedFile = event->fd;
            } else {
                ::close(event->fd);
            }
            const fanotify_response allow{event->fd, FAN_ALLOW};
            ASSERT_EQ(::write(monitor, &allow, sizeof allow), static_cast<ssize_t>(sizeof allow));
        }
    }
    ::close(lockedFile);
    ::close(monitor);

    // Without an event from the child, its exit status proves nothing about the race.
    EXPECT_GE(lockedFile, 0) << "the writer's open was not seen";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "BeginReport must fail with one message";
    // The file the writer created in the race must be gone.
    EXPECT_FALSE(std::filesystem::exists(m_report));
}

// The child may grow files to 700 bytes: the header (630) and the first case line
// (57) fit, the second case line is cut short by the limit.
TEST_F(ReportWriterTest, WriteFailureAfterTheOpenIsAFaultAndReleasesTheFile)
{
    // Exit 1 means an early stage failed. Exit 2 means the second line did not throw, 3 a wrong
    // error number or box text, and 4 a surviving lock or a shown message. 630 + 57 = 687 bytes
    // fit, so the second line stops 13 bytes in.
    const int exitCode = test::ExitCodeUnderFileSizeLimit(700, [this] {
        ReportWriter writer = Writer(m_report);
        if (!writer.BeginReport(kDefaultParameters) || !writer.AppendCaseLine(1, kDefaultOutputs[0])) {
            return 1;
        }
        try {
            writer.AppendCaseLine(2, kDefaultOutputs[1]);
            return 2;
        } catch (const IoFault& fault) {
            if (fault.ErrorNumber() != EFBIG || FaultBoxText(fault) != "I/O エラー (27)") {
                return 3;
            }
        }
        // The descriptor is closed: the locks it held are gone.
        const int other = ::open(m_report.c_str(), O_RDWR | O_CLOEXEC);
        // Taking an flock and a whole-file OFD lock on a fresh descriptor succeeds only if the
        // writer's descriptor was closed.
        struct flock region {};
        region.l_type = F_WRLCK;
        region.l_whence = SEEK_SET;
        const bool unlocked = other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) == 0 &&
                              ::fcntl(other, F_OFD_SETLK, &region) == 0;
        ::close(other);
        return unlocked && m_messages.empty() ? 0 : 4;
    });
    EXPECT_EQ(exitCode, 0);
    // Only the bytes that fit under the limit remain.
    EXPECT_EQ(ReadFileBytes(m_report), DefaultReportBytes().substr(0, 700));
}

TEST_F(ReportWriterTest, HeaderWriteFailureIsAFault)
{
    // Under a 100-byte limit the header itself is cut. BeginReport throws IoFault with EFBIG
    // instead of returning false, and the first 100 bytes stay.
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
