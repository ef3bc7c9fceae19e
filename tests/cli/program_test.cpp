/*
 * Runs the built feedzone-cli as a separate process through RunProgram, with a fresh temporary
 * folder as its working folder in each test, and checks its exit statuses, standard streams and
 * files. The report, limits, sweep, solve, batch and map commands are covered, together with
 * decimal separators by locale, refusals of outputs that reach the input or each other, behaviour
 * under file-size and address-space limits, and cleanup after SIGINT and SIGTERM. The statuses
 * seen are 0 success, 1 some rows not ok, 2 usage, 3 input rejected, 4 cannot open, 5 a rejected
 * run, 6 an arithmetic fault, 7 a failed write, 8 a target not reached, and 128 plus the signal on
 * a stop. Some tests need root to run the program as user nobody.
 */
#include "tests/cli/program_runner.h"

#include "output/csv.h"
#include "messages/fault_text.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <sys/ioctl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace feedzone::cli::test {
namespace {

using feedzone::test::FolderNames;
using feedzone::test::ReadFileBytes;
using feedzone::test::WriteFileBytes;

// The sentences the program appends in parentheses to input, open and pressure-ratio endings.
const std::string kInputMessage = "Input data is not proper, change and try again!";
const std::string kOpenMessage = "File can not open!";
const std::string kPressureMessage = "Pressure ratio is too high, change value and try again!";

// Exactly one line: the text and a line feed.
void ExpectOneLine(const std::string& err)
{
    // An ASSERT here returns from this helper only; the calling test goes on.
    ASSERT_FALSE(err.empty());
    // The first line feed must be the last character: "x\n" passes, while "x\ny\n" and "x" fail.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

class ProgramTest : public ::testing::Test {
protected:
    // Runs in this test's folder under the given locale, with no file-size or memory limit.
    ProgramResult Run(const std::vector<std::string>& arguments, const std::string& locale = "C.UTF-8")
    {
        return RunProgram(arguments, {m_folder.string(), locale, std::nullopt, std::nullopt});
    }

    // m_folder refers into m_tempFolder, which is declared first and so is built first.
    feedzone::test::TempFolder m_tempFolder{"feedzone-cli-"};
    const std::filesystem::path& m_folder = m_tempFolder.Path();
};

TEST_F(ProgramTest, ReportWithDefaultsIsTheGoldenReport)
{
    // The report goes to result.txt in the working folder, nothing goes to the streams, and the
    // file equals the stored report byte for byte.
    const ProgramResult result = Run({"report"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadFileBytes(m_folder / "result.txt"), ReadFileBytes(FEEDZONE_TEST_DATA_DIR "/default_report.txt"));
}

TEST_F(ProgramTest, ReportOptionsByLongNameAndOutputFile)
{
    // Long names, --name=value and -o all read; with these values the report equals the stored
    // one.
    const ProgramResult result = Run({"report", "--barrel-diameter", "6.5", "--length-to-diameter=8.0", "-o", "r.txt"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(ReadFileBytes(m_folder / "r.txt"), ReadFileBytes(FEEDZONE_TEST_DATA_DIR "/default_report.txt"));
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
    // The parenthesised endings of arithmetic faults, built with FaultBoxText from the message
    // texts as they stand.
    const std::string invalid = " (" + FaultBoxText("不正な浮動小数点数演算命令") + ")";
    const std::string byZero = " (" + FaultBoxText("0 による浮動小数点数除算") + ")";
    const std::vector<Case> cases{
        {"letter in a parameter", {"report", "-H", "1.4x"}, 3,
         "feedzone-cli: input rejected: -H: '1.4x' is not a decimal number with '.' as decimal separator (" +
             kInputMessage + ")",
         0},
        {"folder does not exist", {"report", "-o", "missing/result.txt"}, 4,
         "feedzone-cli: cannot open the report file 'missing/result.txt': No such file or directory (" +
             kOpenMessage + ")",
         0},
        {"empty report name", {"report", "-o", ""}, 4,
         "feedzone-cli: cannot open the report file '': No such file or directory (" + kOpenMessage + ")", 0},
        {"report name of a device", {"report", "-o", "/dev/null"}, 4,
         "feedzone-cli: cannot open the report file '/dev/null': it is not a regular file (" + kOpenMessage + ")",
         0},
        {"case 1 negative deletes the report", {"report", "--LD", "0.74"}, 5,
         "feedzone-cli: case 1 output is negative (−71.57 cm³/s): outside the physical range (0 < phi_1 < 90 deg): "
         "the pressure ratio 1000 is more than this zone builds at L/D 0.74; with a pressure ratio from 1 to 863 or "
         "an L/D of at least 0.757 the run completes inside the physical range (" +
             kPressureMessage + ")",
         0},
        {"arithmetic fault leaves the header", {"report", "--LD", "0.70"}, 6,
         "feedzone-cli: case 1: the conveying angle has no real solution (B² + 1 − M² < 0): outside the physical "
         "range (0 < phi_1 < 90 deg): the pressure ratio 1000 is more than this zone builds at L/D 0.7; with a "
         "pressure ratio from 1 to 598 or an L/D of at least 0.757 the run completes inside the physical range" +
             invalid,
         630},
        {"no root", {"report", "-H", "3.25"}, 6,
         "feedzone-cli: channel geometry: the root helix angle θ_s = arctan(S / (π·(D − 2H))) divides by zero: "
         "outside the physical range (0 < H < D/2): the channel height H is 3.25; it must be below 3.25, half the "
         "barrel diameter, or the barrel diameter D (6.5) above 6.5, to leave the screw a root" +
             byZero,
         630},
        {"no helix", {"report", "-S", "0"}, 6,
         "feedzone-cli: channel geometry: the down-channel length Z_b = S·L/D / sin θ_b is an invalid operation: "
         "outside the physical range (S > 0): the screw pitch S is 0; it must be above 0" +
             invalid,
         630},
        {"pressure ratio below zero", {"report", "--PR", "-1"}, 6,
         "feedzone-cli: case 1: ln(PR) is an invalid operation: outside the physical range (PR >= 1): the pressure "
         "ratio PR is −1; it must be at least 1; with a pressure ratio from 1 to 5.51e+31 the run completes inside "
         "the physical range" +
             invalid,
         628},
        {"no barrel friction", {"report", "--fbc", "0"}, 6,
         "feedzone-cli: case 1: the flight term F divides by zero: outside the physical range (f_bc > 0): the "
         "circumferential barrel friction f_bc is 0; it must be above 0" +
             byZero,
         630},
        {"friction holds the plug", {"report", "--fs", "2"}, 6,
         "feedzone-cli: case 1: the conveying angle has no real solution (B² + 1 − M² < 0): outside the physical "
         "range (0 < phi_1 < 90 deg): the flight and root friction hold the plug even without a pressure rise "
         "(M_4 ≥ 1); less screw friction f_s or more circumferential barrel friction f_bc lowers them" +
             invalid,
         630},
        // The broken condition, not the pressure ratio, where speed or geometry
        // are out of range; and a remedy for a zone without length.
        {"negative screw speed", {"report", "-N", "-52"}, 5,
         "feedzone-cli: case 1 output is negative (−95.51 cm³/s): outside the physical range (N > 0): the screw "
         "speed N is −52; it must be above 0 (" +
             kPressureMessage + ")",
         0},
        {"flight wider than the pitch", {"report", "-b", "7"}, 6,
         "feedzone-cli: case 1: the conveying angle has no real solution (B² + 1 − M² < 0): outside the physical "
         "range (W_b > 0): the flight width b is 7; it must be below 6.5, the screw pitch, to leave the channel "
         "open at the barrel" +
             invalid,
         630},
        {"zone without length", {"report", "--LD", "0"}, 6,
         "feedzone-cli: case 1: the pressure term's factor c of ln(PR) divides by zero: outside the physical range "
         "(LD > 0): the L/D is 0; it must be above 0; with an L/D of at least 0.757 the run completes inside the "
         "physical range" +
             byZero,
         630},
        {"falling pressure in a short zone", {"report", "--LD", "0.1", "--PR", "0.1"}, 6,
         "feedzone-cli: case 1: the conveying angle has no real solution (B² + 1 − M² < 0): outside the physical "
         "range (PR >= 1): the pressure ratio PR is 0.1; it must be at least 1; with a pressure ratio from 1 to "
         "2.49 the run completes inside the physical range" +
             invalid,
         627},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a report, so a file found afterwards is one this case wrote.
        std::filesystem::remove(m_folder / "result.txt");
        // Status 5 must delete a report: an earlier file is put there first, so that its removal
        // is seen rather than mere absence.
        if (c.exitStatus == 5) {
            WriteFileBytes(m_folder / "result.txt", "an earlier report");
        }
        const ProgramResult result = Run(c.arguments);
        EXPECT_EQ(result.exitStatus, c.exitStatus);
        EXPECT_EQ(result.err, c.message + "\n");
        // reportBytes 0 means no file; otherwise the exact size, e.g. 630, shows how much of the
        // report stayed when the run faulted.
        EXPECT_EQ(std::filesystem::exists(m_folder / "result.txt"), c.reportBytes > 0);
        if (c.reportBytes > 0) {
            EXPECT_EQ(std::filesystem::file_size(m_folder / "result.txt"), c.reportBytes);
        }
    }
}

// A completed run at a point outside the physical range writes its report and
// keeps its exit status; one warning line says which condition it breaks and
// what to change.
TEST_F(ProgramTest, ReportOutsideThePhysicalRangeWarnsAndKeepsItsExitStatus)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string warning;
    };
    const std::vector<Case> cases{
        {{"report", "-H", "4"},
         "feedzone-cli: warning: outside the physical range (0 < H < D/2): the channel height H is 4; it must be "
         "below 3.25, half the barrel diameter, or the barrel diameter D (6.5) above 8, to leave the screw a root\n"},
        {{"report", "--fs", "0.685"},
         "feedzone-cli: warning: outside the physical range (0 < phi_1 < 90 deg): the pressure ratio 1000 is more "
         "than this zone builds at L/D 8; with a pressure ratio from 1 to 2.78 or an L/D of at least 54.1 the run "
         "completes inside the physical range\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        std::filesystem::remove(m_folder / "result.txt");
        const ProgramResult result = Run(c.arguments);
        // A warning keeps status 0 and the report file; only standard error carries the line.
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.err, c.warning);
        EXPECT_TRUE(std::filesystem::exists(m_folder / "result.txt"));
    }
}

// Texts from the command line are echoed with their control characters escaped.
TEST_F(ProgramTest, EchoedTextsStayOnOneLine)
{
    // Each argument holds a control character, paired with the echo that must show it escaped.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"report", "-H", "6\n5"}, "'6\\n5' is not a decimal number"},
        {{"limits", "--LD", "8\t"}, "'8\\t' is not a decimal number"},
        {{"report", "-o", "a\nb/r.txt"}, "cannot open the report file 'a\\nb/r.txt'"},
        {{"batch", "in\r.csv"}, "'in\\r.csv'"},
    };
    for (const auto& [arguments, echo] : cases) {
        SCOPED_TRACE(echo);
        const ProgramResult result = Run(arguments);
        // The escaped echo keeps standard error to one line even when the argument holds a line
        // feed.
        ExpectOneLine(result.err);
        EXPECT_NE(result.err.find(echo), std::string::npos) << result.err;
    }
}

// A report file locked by another program with a record lock, or one that grants
// nobody write permission, cannot be opened whoever runs the program.
TEST_F(ProgramTest, ReportFileLockedOrReadOnlyCannotBeOpened)
{
    const std::filesystem::path report = m_folder / "result.txt";
    WriteFileBytes(report, "an earlier report");
    // A second descriptor in this process; O_CLOEXEC keeps it out of the program the runner execs.
    const int other = ::open(report.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // Zero-initialised, so l_start and l_len are 0: with SEEK_SET that locks from the start to the
    // end of the file, however long it grows.
    struct flock wholeFile {};
    wholeFile.l_type = F_WRLCK;
    wholeFile.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(other, F_SETLK, &wholeFile), 0);
    // The lock is held for the whole run; closing the descriptor just after releases it.
    const ProgramResult locked = Run({"report"});
    ::close(other);
    EXPECT_EQ(locked.exitStatus, 4);
    EXPECT_EQ(locked.err, "feedzone-cli: cannot open the report file 'result.txt': another program has it locked (" +
                              kOpenMessage + ")\n");

    // No write bit is set for anyone; the refusal is by these modes, so it holds even when the
    // tests run as root, and both refusals leave the content as it was.
    std::filesystem::permissions(report, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    const ProgramResult readOnly = Run({"report"});
    EXPECT_EQ(readOnly.exitStatus, 4);
    EXPECT_EQ(readOnly.err,
              "feedzone-cli: cannot open the report file 'result.txt': it is read-only (" + kOpenMessage + ")\n");
    EXPECT_EQ(ReadFileBytes(report), "an earlier report");
}

TEST_F(ProgramTest, WriteFailureOfTheReportIsAFault)
{
    // A 100-byte file-size limit makes the report's writes fail with EFBIG: status 7 and the
    // write's own message.
    const ProgramResult result = RunProgram({"report"}, {m_folder.string(), "C.UTF-8", 100, std::nullopt});
    EXPECT_EQ(result.exitStatus, 7);
    EXPECT_EQ(result.err, "feedzone-cli: writing the report file 'result.txt' failed: File too large (" +
                              FaultBoxText(IoFaultMessage(EFBIG)) + ")\n");
}

TEST_F(ProgramTest, UsageErrorsAreOneLineAndExitStatusTwo)
{
    // Each must end with status 2, nothing on standard output and one line beginning with the
    // program's name: missing or unknown commands and options, a repeated option, too few
    // positional values, STEPS of 1 or not a number, FROM equal to TO, an unknown parameter, a
    // parameter both swept and set, an unknown plot type, a zero bulk density, --log over a range
    // reaching 0 or below, and solve's missing or conflicting case, target and format.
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
        {"sweep", "PR", "0", "1e32", "5", "--log"},
        {"sweep", "fs", "0.3", "-0.1", "5", "--log"},
        {"sweep", "LD", "0.6", "1.2", "5", "--samples", "100"},
        {"sweep", "LD", "0.6", "1.2", "5", "--sobol"},
        {"batch"},
        {"solve", "N", "1", "500", "--target", "80"},
        {"solve", "N", "1", "500", "--case", "5", "--target", "80"},
        {"solve", "N", "1", "500", "--case", "1.0", "--target", "80"},
        {"solve", "N", "1", "500", "--case", "1"},
        {"solve", "N", "1", "500", "--case", "1", "--target", "80", "--target-kg-h", "150", "--bulk-density", "0.55"},
        {"solve", "N", "1", "500", "--case", "1", "--target-kg-h", "150"},
        {"solve", "N", "1", "500", "--case", "1", "--target", "80", "--format", "xml"},
        {"solve", "N", "1", "500", "--case", "1", "--target", "80", "-N", "52"},
        {"solve", "Q", "1", "500", "--case", "1", "--target", "80"},
        {"solve", "N", "7", "7.0", "--case", "1", "--target", "80"},
        {"solve", "LD", "0", "10", "--case", "1", "--target", "80", "--log"},
        {"solve", "fs", "-1", "-0.5", "--case", "1", "--target", "80", "--log"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        std::string line;
        for (const std::string& argument : arguments) {
            // The arguments joined by spaces name the case in a failure.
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
    // FEEDZONE_VERSION is a string literal, joined to the text at compile time.
    EXPECT_EQ(version.out, "feedzone-cli " FEEDZONE_VERSION "\n");
    for (const char* command : {"report", "sweep", "batch", "solve", "limits"}) {
        SCOPED_TRACE(command);
        const ProgramResult help = Run({command, "--help"});
        EXPECT_EQ(help.exitStatus, 0);
        // Each command's help names it after the program and describes its exit statuses, all on
        // standard output.
        EXPECT_NE(help.out.find(std::string("feedzone-cli ") + command), std::string::npos);
        EXPECT_NE(help.out.find("Exit status"), std::string::npos);
        EXPECT_EQ(help.err, "");
    }
    EXPECT_NE(Run({"sweep", "--help"}).out.find("\".\" as the decimal point"), std::string::npos);
    EXPECT_NE(Run({"report", "--help"}).out.find("--screw-friction"), std::string::npos);
}

// Whatever a command prints on standard output must reach it: a full device
// ends every command, and help and version, with the write's status and
// message. The report prints nothing there.
TEST_F(ProgramTest, StandardOutputThatCannotBeWrittenIsAWriteFailure)
{
    // A one-row input for the batch case.
    WriteFileBytes(m_folder / "in.csv", "LD\n8\n");
    const std::vector<std::vector<std::string>> cases{
        {"limits"},
        {"limits", "--format", "json", "--bulk-density", "0.55"},
        {"solve", "N", "1", "500", "--case", "1", "--target", "75"},
        {"solve", "N", "1", "500", "--case", "1", "--target", "75", "--format", "json"},
        {"sweep", "N", "10", "100", "5"},
        {"sweep", "N", "10", "100", "200000"},
        {"batch", "in.csv"},
        {"--help"},
        {"solve", "--help"},
        {"--version"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        // Standard output appends to /dev/full, where every write fails with ENOSPC; the cases
        // cover text and JSON, short outputs and a 200000-point sweep, help and version.
        const ProgramOptions options{.folder = m_folder.string(), .standardOutput = std::string("/dev/full")};
        const ProgramResult result = RunProgram(arguments, options);
        EXPECT_EQ(result.exitStatus, 7);
        EXPECT_EQ(result.err, "feedzone-cli: cannot write 'standard output': No space left on device\n");
    }
    const ProgramOptions options{.folder = m_folder.string(), .standardOutput = std::string("/dev/full")};
    // The report writes result.txt, not standard output, so /dev/full there does not fail it.
    const ProgramResult report = RunProgram({"report"}, options);
    EXPECT_EQ(report.exitStatus, 0);
    EXPECT_EQ(report.err, "");
}

// Every number on the command line reads with "." in every locale, and with ","
// too where the locale's separator is ",": parameters, FROM, TO, targets and
// bulk densities alike. CSV and JSON always write "."; the report is the
// window's, written with the locale's separator whichever way its texts came.
TEST_F(ProgramTest, NumbersReadWithThePointEverywhereAndWithTheLocalesComma)
{
    // A locale whose decimal separator is the comma.
    const std::string german = "de_DE.UTF-8";
    // Ten parameters written with commas, whose report equals the one with no parameters given, as
    // checked below.
    const std::vector<std::string> commaTexts{"-D", "6,5", "-H", "1,4", "--LD", "8,0", "-S", "6,5", "-b", "0,65",
                                              "-N", "52,0", "--PR", "1000,0", "--fba", "0,25", "--fbc", "0,75",
                                              "--fs", "0,25"};
    std::vector<std::string> pointTexts = commaTexts;
    for (std::string& text : pointTexts) {
        std::replace(text.begin(), text.end(), ',', '.');
    }
    // Runs report with the texts in the locale and returns result.txt's bytes; each run writes the
    // file afresh.
    const auto reportOf = [&](std::vector<std::string> texts, const std::string& locale) {
        texts.insert(texts.begin(), "report");
        const ProgramResult result = Run(texts, locale);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        return ReadFileBytes(m_folder / "result.txt");
    };
    // The parameters left as they are, in the German locale: the report writes commas, e.g. 6,50
    // for the barrel diameter, and CR LF line ends.
    const std::string windowReport = reportOf({}, german);
    EXPECT_NE(windowReport.find("    Barrel Diameter (cm)                       =  6,50\r\n"), std::string::npos);
    EXPECT_EQ(reportOf(commaTexts, german), windowReport);
    EXPECT_EQ(reportOf(pointTexts, german), windowReport) << "texts with '.' handed to the run as the window holds them";
    // In C.UTF-8 the same point texts give the stored report, written with points.
    EXPECT_EQ(reportOf(pointTexts, "C.UTF-8"), ReadFileBytes(FEEDZONE_TEST_DATA_DIR "/default_report.txt"));

    const std::vector<std::vector<std::string>> sameEitherWay{
        {"limits", "--format", "json", "--bulk-density", "0.55", "--LD", "8.0"},
        {"sweep", "PR", "1.5", "2", "2", "--bulk-density", "0.55", "-H", "1.4"},
        {"solve", "N", "1.0", "500", "--case", "1", "--target-kg-h", "150.0", "--bulk-density", "0.55", "--fbc", "0.75"},
        {"sweep", "fs", "-0.5", "0.25", "4"},
    };
    // Each command runs once in C and then in German with point and with comma texts; all three
    // outputs must match byte for byte.
    for (const std::vector<std::string>& points : sameEitherWay) {
        SCOPED_TRACE(points.front() + " " + points[1]);
        std::vector<std::string> commas = points;
        for (std::string& text : commas) {
            // Commas replace every point, including those inside option values such as 0.55.
            std::replace(text.begin(), text.end(), '.', ',');
        }
        const ProgramResult inC = Run(points);
        EXPECT_EQ(inC.exitStatus, 0) << inC.err;
        for (const std::vector<std::string>& arguments : {points, commas}) {
            const ProgramResult inGerman = Run(arguments, german);
            EXPECT_EQ(inGerman.exitStatus, 0) << inGerman.err;
            EXPECT_EQ(inGerman.out, inC.out) << "CSV and JSON with '.'";
        }
    }
    // A comma FROM in the German locale appears in the CSV as 1.5.
    EXPECT_EQ(ParseCsv(Run({"sweep", "PR", "1,5", "2", "2"}, german).out)[1].fields[0], "1.5");

    struct Rejected {
        std::vector<std::string> arguments;
        std::string locale;
        std::string message;
    };
    // Where the locale's separator is the comma, both separators read and the message names both;
    // in C only the point reads.
    const std::string eitherSeparator = " is not a decimal number with '.' or ',' as decimal separator";
    const std::string pointOnly = " is not a decimal number with '.' as decimal separator";
    // Texts with a separator of neither kind, with both, or with a comma under C, for report,
    // limits, sweep and solve alike; only report's message ends with the input sentence in
    // parentheses.
    const std::vector<Rejected> rejected{
        {{"report", "-H", "1;4"}, german, "-H: '1;4'" + eitherSeparator + " (" + kInputMessage + ")"},
        {{"report", "-H", "1,4"}, "C.UTF-8", "-H: '1,4'" + pointOnly + " (" + kInputMessage + ")"},
        {{"limits", "--LD", "8.0,0"}, german, "--LD: '8.0,0'" + eitherSeparator},
        {{"limits", "--bulk-density", "0,55"}, "C.UTF-8", "--bulk-density: '0,55'" + pointOnly},
        {{"sweep", "LD", "1", "8;0", "2"}, german, "TO: '8;0'" + eitherSeparator},
        {{"solve", "N", "1", "500", "--case", "1", "--target", "8O"}, german, "--target: '8O'" + eitherSeparator},
    };
    for (const Rejected& c : rejected) {
        SCOPED_TRACE(c.message);
        const ProgramResult result = Run(c.arguments, c.locale);
        EXPECT_EQ(result.exitStatus, 3);
        EXPECT_EQ(result.err, "feedzone-cli: input rejected: " + c.message + "\n");
    }
}

TEST_F(ProgramTest, SweepWritesCsvToStandardOutputOrFileAndAPlot)
{
    // Six points of f_bc from 0.5 to 1 with a bulk density: a header of 20 fields and six records,
    // the last at f_bc 1.
    const ProgramResult toOutput = Run({"sweep", "fbc", "0.5", "1", "6", "--bulk-density", "0.55"});
    EXPECT_EQ(toOutput.exitStatus, 0);
    EXPECT_EQ(toOutput.err, "");
    const std::vector<CsvRecord> records = ParseCsv(toOutput.out);
    ASSERT_EQ(records.size(), 7U);
    EXPECT_EQ(records[0].fields.size(), 20U);
    EXPECT_EQ(records[6].fields[0], "1");

    // The long parameter name works as P; 61 L/D points give a CSV of 62 records, and the SVG
    // labels the case 1 negative range.
    const ProgramResult toFiles = Run({"sweep", "length-to-diameter", "0.6", "1.2", "61", "--csv", "ld.csv",
                                       "--plot", "ld.svg"});
    EXPECT_EQ(toFiles.exitStatus, 0) << toFiles.err;
    EXPECT_EQ(toFiles.out, "");
    EXPECT_EQ(toFiles.err, "") << "nothing but the program's own lines on standard error";
    EXPECT_EQ(ParseCsv(ReadFileBytes(m_folder / "ld.csv")).size(), 62U);
    EXPECT_NE(ReadFileBytes(m_folder / "ld.svg").find("case 1 negative: run rejected"), std::string::npos);
}

TEST_F(ProgramTest, SweepFileFailuresHaveTheirExitStatus)
{
    // Status 4 for a CSV or plot file whose folder does not exist, 7 when writing to /dev/full
    // fails, and 3 for a TO with letters.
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
    EXPECT_EQ(badValue.err,
              "feedzone-cli: input rejected: TO: '1OO' is not a decimal number with '.' as decimal separator\n");
}

TEST_F(ProgramTest, LogarithmicSweepStepsByOneFactor)
{
    // PR from 1 to 1e32 in 5 logarithmic steps multiplies by (1e32)^(1/4) = 1e8 each time, giving
    // 1, 1e+08, 1e+16, 1e+24 and 1e+32.
    const ProgramResult result = Run({"sweep", "PR", "1", "1e32", "5", "--log", "--plot", "pr.svg"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::vector<CsvRecord> records = ParseCsv(result.out);
    ASSERT_EQ(records.size(), 6U);
    const std::vector<std::string> expected{"1", "1e+08", "1e+16", "1e+24", "1e+32"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(records[i + 1].fields[0], expected[i]);
    }
    EXPECT_NE(ReadFileBytes(m_folder / "pr.svg").find("1e+16"), std::string::npos) << "a label of the log axis";
}

// The screw speed for 150 kg/h, as text and as JSON; a target out of reach ends
// with status 8 and the outputs the case reaches.
TEST_F(ProgramTest, SolveFindsTheValueOrSaysWhatTheCaseReaches)
{
    // 150 kg/h at bulk density 0.55 is 150000 / 0.55 / 3600 = 75.7575... cm3/s, which case 1 gives
    // at N of about 41.24.
    const ProgramResult text = Run({"solve", "N", "1", "500", "--case", "1", "--target-kg-h", "150", "--bulk-density", "0.55"});
    EXPECT_EQ(text.exitStatus, 0) << text.err;
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(text.out.rfind("N = 41.24", 0), 0U) << text.out;
    EXPECT_NE(text.out.find("\ncase 1 output: 75.7575757575757"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find(" kg/h)\niterations: "), std::string::npos) << text.out;

    // The JSON gives the f_bc found and its output of 80; kg_per_h is null, as no bulk density was
    // given.
    const ProgramResult json = Run({"solve", "fbc", "0.1", "1", "--case", "1", "--target", "80", "--format", "json"});
    EXPECT_EQ(json.exitStatus, 0) << json.err;
    const nlohmann::json solution = nlohmann::json::parse(json.out);
    EXPECT_EQ(solution["param"], "fbc");
    EXPECT_NEAR(solution["value"].get<double>(), 0.4316972265249, 1e-12);
    EXPECT_NEAR(solution["Q_cm3_per_s"].get<double>(), 80.0, 1e-9);
    EXPECT_TRUE(solution["kg_per_h"].is_null());
    EXPECT_GT(solution["iterations"].get<int>(), 0);

    // Case 2 never reaches 5000 cm3/s with N from 1 to 500: status 8, nothing on standard output,
    // and a line giving the range its output covers.
    const ProgramResult beyond = Run({"solve", "N", "1", "500", "--case", "2", "--target", "5000"});
    EXPECT_EQ(beyond.exitStatus, 8);
    EXPECT_EQ(beyond.out, "");
    EXPECT_EQ(beyond.err.rfind("feedzone-cli: case 2 does not reach 5000 cm3/s inside the physical range with N from 1 "
                               "to 500: inside the range its output ranges from ",
                               0),
              0U)
        << beyond.err;
    ExpectOneLine(beyond.err);

    // FROM above TO is taken as given; case 1 faults over the whole range, and the line says so
    // instead of giving a range.
    const ProgramResult faults = Run({"solve", "LD", "0.5", "0.1", "--case", "1", "--target", "90", "--format", "json"});
    EXPECT_EQ(faults.exitStatus, 8);
    EXPECT_EQ(faults.out, "");
    EXPECT_EQ(faults.err, "feedzone-cli: case 1 faults throughout LD from 0.5 to 0.1\n");

    const ProgramResult badTarget = Run({"solve", "N", "1", "500", "--case", "1", "--target", "8O"});
    EXPECT_EQ(badTarget.exitStatus, 3);
    EXPECT_EQ(badTarget.err, "feedzone-cli: input rejected: --target: '8O' is not a decimal number with '.' as decimal separator\n");
}

// A target is any output the model gives, 0 (where the output stops) and below
// included, in the normal range of doubles: a kg/h target converts to cm3/s
// without overflowing on the way; one beyond that range, or nonzero and closer
// to 0 than it, is a usage error that says why. Not a number is rejected input.
TEST_F(ProgramTest, SolveTargetsAreOutputsTheModelCanResolve)
{
    struct Rejected {
        std::vector<std::string> target;
        int exitStatus;
        std::string message;
    };
    // The bounds are the smallest normal and the largest finite double.
    const std::string tooSmall = "closer to 0 than the smallest output solve can resolve, 2.2250738585072014e-308 "
                                 "cm3/s in size; give 0 or a larger target";
    const std::string tooLarge = "is more than the largest output solve can seek, 1.7976931348623157e+308 cm3/s in size";
    // 1e-300 kg/h at 1e10 g/cm3 is 1e-300 * 1000 / 1e10 / 3600 = 2.78e-311 cm3/s, below the normal
    // range; 1e308 kg/h at 0.1 is 2.78e308, beyond the largest double.
    const std::vector<Rejected> rejected{
        {{"--target", "1e-320"}, 2, "--target 1e-320 is " + tooSmall},
        {{"--target", "-2e-308"}, 2, "--target -2e-308 is " + tooSmall},
        {{"--target-kg-h", "1e-300", "--bulk-density", "1e10"}, 2,
         "--target-kg-h 1e-300 at --bulk-density 1e10 is 2.777777777778e-311 cm3/s, " + tooSmall},
        {{"--target-kg-h", "1e308", "--bulk-density", "0.1"}, 2, "--target-kg-h 1e308 at --bulk-density 0.1 " + tooLarge},
        {{"--target-kg-h", "-1e308", "--bulk-density", "0.1"}, 2, "--target-kg-h -1e308 at --bulk-density 0.1 " + tooLarge},
        {{"--target", "nan"}, 3, "input rejected: --target: 'nan' is not a decimal number with '.' as decimal separator"},
        {{"--target", "-inf"}, 3, "input rejected: --target: '-inf' is not a decimal number with '.' as decimal separator"},
    };
    for (const Rejected& c : rejected) {
        SCOPED_TRACE(c.message);
        // N from 0 to 1 for case 1; only the target options differ between cases.
        std::vector<std::string> arguments{"solve", "N", "0", "1", "--case", "1"};
        arguments.insert(arguments.end(), c.target.begin(), c.target.end());
        const ProgramResult result = Run(arguments);
        EXPECT_EQ(result.exitStatus, c.exitStatus);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "feedzone-cli: " + c.message + "\n");
    }

    // Runs solve for case 1 as JSON, expects status 0, and returns the parsed object.
    const auto solved = [this](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--case", "1", "--format", "json"});
        const ProgramResult result = Run(arguments);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        return QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).object();
    };
    // 150 kg/h at bulk density 1e308 is about 4.2e-307 cm3/s, tiny yet normal; the N found gives
    // 150 kg/h back.
    const QJsonObject dense = solved({"solve", "N", "0", "1", "--target-kg-h", "150", "--bulk-density", "1e308"});
    EXPECT_GT(dense["value"].toDouble(), 0.0);
    EXPECT_NEAR(dense["kg_per_h"].toDouble(), 150.0, 1e-9);

    const QJsonObject limits = QJsonDocument::fromJson(QByteArray::fromStdString(Run({"limits", "--format", "json"}).out)).object();
    // Target 0 is where case 1's output stops: the L/D found is the ld_min from limits, whether
    // the target is given in cm3/s or in kg/h.
    EXPECT_NEAR(solved({"solve", "LD", "0.1", "10", "--target", "0"})["value"].toDouble(), limits["ld_min"].toDouble(), 1e-12);
    EXPECT_NEAR(solved({"solve", "LD", "0.1", "10", "--target-kg-h", "0", "--bulk-density", "0.55"})["value"].toDouble(),
                limits["ld_min"].toDouble(), 1e-12);
    const double prMax = limits["pr_max"].toDouble();
    // Likewise the pressure ratio at output 0 is pr_max; the tolerance scales with its size.
    EXPECT_NEAR(solved({"solve", "PR", "1", "1e32", "--target", "0"})["value"].toDouble(), prMax, 1e-12 * prMax);
    // An output of -1 lies beyond pr_max, outside the physical range; --any accepts it, and
    // validity names the condition broken.
    const QJsonObject beyond = solved({"solve", "PR", "1e31", "1e32", "--target", "-1", "--any"});
    EXPECT_GT(beyond["value"].toDouble(), prMax);
    EXPECT_NEAR(beyond["Q_cm3_per_s"].toDouble(), -1.0, 1e-9);
    EXPECT_EQ(beyond["validity"].toString().toStdString(), "0 < phi_1 < 90 deg");
}

// Over ranges of many decades the scan finds what is there: evenly in the
// logarithm when asked, or of itself where an even scan would step over the
// lower decades. Only values inside the physical range are solutions unless
// --any is given; where none is, the message tells what the scan passed over
// without claiming outputs the range does not hold.
TEST_F(ProgramTest, SolveFindsWhatIsThereAndTellsWhatItPassedOver)
{
    const auto json = [this](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--format", "json"});
        const ProgramResult result = Run(arguments);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        return nlohmann::json::parse(result.out.empty() ? "{}" : result.out);
    };
    // PR over 40 decades without --log still finds the solution near 2.49e28, far up in the range.
    const double pressureRatio = json({"solve", "PR", "1", "1e40", "--case", "1", "--target", "50"})["value"].get<double>();
    EXPECT_NEAR(pressureRatio, 2.4879457313717e28, 1e15);
    // Six hundred decades with --log; the exact double expected means each run ends on the same
    // value.
    EXPECT_EQ(json({"solve", "LD", "1e-300", "1e300", "--case", "1", "--target", "90", "--log"})["value"], 2.6036649145671076);
    // f_s below 0 breaks f_s >= 0, so only --any accepts it; the refinement down to neighbouring
    // doubles takes fewer than 50 iterations.
    const nlohmann::json negative = json({"solve", "fs", "-0.5", "0", "--case", "1", "--target", "105", "--any"});
    EXPECT_NEAR(negative["value"].get<double>(), -0.38819290804269, 1e-13);
    EXPECT_LT(negative["iterations"].get<int>(), 50) << "the refinement reaches neighbouring doubles below zero";
    EXPECT_EQ(negative["validity"], "f_s >= 0");

    // Without --any the f_bc where case 1 reaches 300 lies outside the range: status 8, and the
    // line ends by saying where the target was reached.
    const ProgramResult refused = Run({"solve", "fbc", "0.1", "1", "--case", "1", "--target", "300"});
    EXPECT_EQ(refused.exitStatus, 8);
    EXPECT_EQ(refused.out, "");
    ExpectOneLine(refused.err);
    const std::string reachedOutside = "; it reaches 300 cm3/s outside the physical range at fbc = 0.21471140302053873, "
                                       "where 0 < phi_1 < 90 deg does not hold (--any accepts values outside the "
                                       "physical range)\n";
    // Compares the end of the line; min keeps substr's start valid when the line is shorter than
    // the expected ending.
    EXPECT_EQ(refused.err.substr(refused.err.size() - std::min(refused.err.size(), reachedOutside.size())), reachedOutside)
        << refused.err;
    // With --any the same value is the answer, printed first and followed by a line naming the
    // broken condition.
    const ProgramResult any = Run({"solve", "fbc", "0.1", "1", "--case", "1", "--target", "300", "--any"});
    EXPECT_EQ(any.exitStatus, 0) << any.err;
    EXPECT_EQ(any.out.rfind("fbc = 0.21471140302053873\n", 0), 0U) << any.out;
    EXPECT_NE(any.out.find("\noutside the physical range: 0 < phi_1 < 90 deg does not hold\n"), std::string::npos);

    // Target 100 is not reached inside the range: the line gives the range of outputs inside it,
    // counts the points that fault or lie outside, and says where the output jumps across 100.
    const ProgramResult unreached = Run({"solve", "fbc", "0.1", "1", "--case", "1", "--target", "100"});
    EXPECT_EQ(unreached.exitStatus, 8);
    ExpectOneLine(unreached.err);
    for (const std::string part :
         {"feedzone-cli: case 1 does not reach 100 cm3/s inside the physical range with fbc from 0.1 to 1: inside the "
          "range its output ranges from ",
          " cm3/s to 99.9620643642146 cm3/s; of the ", " fault and ",
          " lie outside the physical range (at the first, 0 < phi_1 < 90 deg does not hold); its output jumps across "
          "100 cm3/s without reaching it at fbc = 0.223"}) {
        EXPECT_NE(unreached.err.find(part), std::string::npos) << part << "\n" << unreached.err;
    }
    EXPECT_EQ(unreached.err.find("-3106"), std::string::npos) << "no output from outside the range";
}

// A FROM that CLI11 would take for an option ("-.5") follows --, after the options.
TEST_F(ProgramTest, SolveTakesANegativeFromAfterTheOptions)
{
    // -0.5 before the options and -.5 after -- give the same output; the help shows the -- form,
    // and -.5 without -- is a usage error.
    const ProgramResult plain = Run({"solve", "fs", "-0.5", "0", "--case", "1", "--target", "105", "--any"});
    EXPECT_EQ(plain.exitStatus, 0) << plain.err;
    const ProgramResult separated = Run({"solve", "--case", "1", "--target", "105", "--any", "--", "fs", "-.5", "0"});
    EXPECT_EQ(separated.exitStatus, 0) << separated.err;
    EXPECT_EQ(separated.out, plain.out);
    EXPECT_NE(Run({"solve", "--help"}).out.find("feedzone-cli solve --case 1 --target 105 --any -- fs -.5 0\n"),
              std::string::npos);
    EXPECT_EQ(Run({"solve", "fs", "-.5", "0", "--case", "1", "--target", "105", "--any"}).exitStatus, 2);
}

// The help's examples show what the program prints for them, line by line.
// The examples in a command's help are what the program prints for them: the
// whole output, or for limits the lines above its table of cases.
TEST_F(ProgramTest, HelpShowsItsExamplesAsTheyRun)
{
    // Examples that must appear in their command's help, each on its own line.
    const std::vector<std::vector<std::string>> examples{
        {"solve", "N", "1", "500", "--case", "1", "--target-kg-h", "150", "--bulk-density", "0.55"},
        {"solve", "LD", "0.7", "20", "--case", "1", "--target", "90"},
        {"solve", "PR", "1", "1e40", "--case", "1", "--target", "50"},
        {"solve", "--case", "1", "--target", "105", "--any", "--", "fs", "-.5", "0"},
        {"solve", "fbc", "0.1", "1", "--case", "1", "--target", "80", "--format", "json"},
        {"limits"},
    };
    for (const std::vector<std::string>& example : examples) {
        const std::string help = Run({example.front(), "--help"}).out;
        // The help shows each example as two spaces, the program's name and the arguments.
        std::string command = "  feedzone-cli";
        for (const std::string& argument : example) {
            command += " " + argument;
        }
        EXPECT_NE(help.find(command + "\n"), std::string::npos) << command;
        const ProgramResult result = Run(example);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        std::string shown;
        // Gathers the output's lines up to the first empty one, each indented by four spaces as
        // the help shows them.
        for (std::size_t start = 0; start < result.out.size();) {
            const std::size_t end = result.out.find('\n', start) + 1;
            if (end == start + 1) {
                break;
            }
            shown += "    " + result.out.substr(start, end - start);
            start = end;
        }
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
    }
}

TEST_F(ProgramTest, SweepNearTheLargestDoubleWritesNoInfinityOrNan)
{
    // L/D from 1e308 down to -1e308 in 5 steps runs through 1e308, 5e307, 0, -5e307 and -1e308;
    // bulk density 1e300 makes the mass flows tiny, and no field may print as inf or nan.
    const ProgramResult result = Run({"sweep", "LD", "1e308", "-1e308", "5", "--bulk-density", "1e300"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::vector<CsvRecord> records = ParseCsv(result.out);
    ASSERT_EQ(records.size(), 6U);
    for (const CsvRecord& record : records) {
        for (const std::string& field : record.fields) {
            EXPECT_EQ(field.find("inf"), std::string::npos) << field;
            EXPECT_EQ(field.find("nan"), std::string::npos) << field;
        }
    }
    // The third point, the middle of the range, is exactly 0.
    EXPECT_EQ(records[3].fields[0], "0");
}

// An output that outgrows the file-size limit fails with the write's status; the
// file it would have replaced keeps its earlier content and no partial file stays.
TEST_F(ProgramTest, OutputFileThatCannotBeCompletedKeepsItsEarlierContent)
{
    // Eight rows, L/D 8 down to 2, for a batch.
    WriteFileBytes(m_folder / "in.csv", "LD\r\n8\r\n7\r\n6\r\n5\r\n4\r\n3\r\n2\r\n");
    const std::string earlier = "earlier content\n";
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"out.csv", {"batch", "in.csv", "--output", "out.csv"}},
        {"sweep.csv", {"sweep", "N", "10", "100", "50", "--csv", "sweep.csv"}},
        {"sweep.png", {"sweep", "N", "10", "100", "50", "--plot", "sweep.png", "--csv", "/dev/null"}},
        {"sweep.svg", {"sweep", "N", "10", "100", "50", "--plot", "sweep.svg", "--csv", "/dev/null"}},
    };
    for (const auto& [target, arguments] : cases) {
        SCOPED_TRACE(target);
        WriteFileBytes(m_folder / target, earlier);
        // The folder's names before the run; the same names must remain afterwards, so no
        // temporary file stays.
        const std::vector<std::string> before = FolderNames(m_folder);
        // A 1000-byte file-size limit that each output outgrows: status 7, the target named in one
        // line, and its earlier content kept.
        const ProgramResult result = RunProgram(arguments, {m_folder.string(), "C.UTF-8", 1000, std::nullopt});
        EXPECT_EQ(result.exitStatus, 7) << result.err;
        ExpectOneLine(result.err);
        EXPECT_NE(result.err.find(target), std::string::npos) << result.err;
        EXPECT_EQ(ReadFileBytes(m_folder / target), earlier);
        EXPECT_EQ(FolderNames(m_folder), before);
    }
}

// A new output file gets the permissions the umask leaves; a replaced one keeps
// its own; a symbolic link keeps pointing at the file, which gets the new content.
TEST_F(ProgramTest, ReplacedOutputKeepsPermissionsAndLinks)
{
    namespace fs = std::filesystem;
    // With umask 027 a new CSV comes out 0640: group write and every right of others are masked.
    const mode_t previousMask = ::umask(027);
    // The program, forked from this process, inherits the umask, which is restored right after.
    const ProgramResult created = Run({"sweep", "N", "10", "100", "5", "--csv", "new.csv"});
    ::umask(previousMask);
    EXPECT_EQ(created.exitStatus, 0) << created.err;
    EXPECT_EQ(fs::status(m_folder / "new.csv").permissions(), fs::perms(0640));

    WriteFileBytes(m_folder / "kept.csv", "old\n");
    // An unusual mode, 0604, that the replaced file must keep.
    fs::permissions(m_folder / "kept.csv", fs::perms(0604));
    EXPECT_EQ(Run({"sweep", "N", "10", "100", "5", "--csv", "kept.csv"}).exitStatus, 0);
    EXPECT_EQ(fs::status(m_folder / "kept.csv").permissions(), fs::perms(0604));
    EXPECT_EQ(ParseCsv(ReadFileBytes(m_folder / "kept.csv")).size(), 6U);

    fs::create_directories(m_folder / "data");
    WriteFileBytes(m_folder / "data" / "target.csv", "old\n");
    // A relative link, resolved from the folder; afterwards it must still be a link, its target
    // must hold a header and five records, and data must hold no other name.
    fs::create_symlink("data/target.csv", m_folder / "link.csv");
    const ProgramResult linked = Run({"sweep", "N", "10", "100", "5", "--csv", "link.csv"});
    EXPECT_EQ(linked.exitStatus, 0) << linked.err;
    EXPECT_TRUE(fs::is_symlink(m_folder / "link.csv"));
    EXPECT_EQ(ParseCsv(ReadFileBytes(m_folder / "data" / "target.csv")).size(), 6U);
    EXPECT_EQ(FolderNames(m_folder / "data"), std::vector<std::string>{"target.csv"});
}

// A folder that takes no new names leaves no room for a temporary file: a
// writable file in it is written where it is, as before.
TEST_F(ProgramTest, WritableOutputInAFolderWithoutWriteRightsIsWrittenInPlace)
{
    namespace fs = std::filesystem;
    // The test process must be root to chown and to run the program as nobody.
    ASSERT_EQ(::geteuid(), 0U) << "running as user nobody needs root";
    WriteFileBytes(m_folder / "out.csv", "old\n");
    // 65534 is the id the runner switches to for asNobody, so the program, running as that user,
    // may write out.csv.
    ASSERT_EQ(::chown((m_folder / "out.csv").c_str(), 65534, 65534), 0);
    // Only the folder's owner may add names, so nobody can write out.csv only in place and cannot
    // create new.csv.
    fs::permissions(m_folder, fs::perms(0755));
    const ProgramResult result = RunProgram({"sweep", "N", "10", "100", "5", "--csv", "out.csv"},
                                            {m_folder.string(), "C.UTF-8", std::nullopt, std::nullopt, true});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(ParseCsv(ReadFileBytes(m_folder / "out.csv")).size(), 6U);
    const ProgramResult refused = RunProgram({"sweep", "N", "10", "100", "5", "--csv", "new.csv"},
                                             {m_folder.string(), "C.UTF-8", std::nullopt, std::nullopt, true});
    // A new file has nowhere to go: status 4, and no file is made.
    EXPECT_EQ(refused.exitStatus, 4) << refused.err;
    EXPECT_FALSE(fs::exists(m_folder / "new.csv"));
}

// A long sweep with a plot streams its points: it runs within an address space
// far smaller than holding every point would take.
TEST_F(ProgramTest, LongSweepWithAPlotRunsInBoundedMemory)
{
    if (!AddressSpaceCanBeLimited()) {
        GTEST_SKIP() << "a sanitized program cannot run under an address-space limit";
    }
    // Two million points and a PNG within 256UL << 20 bytes, 256 MiB, of address space.
    const ProgramResult result = RunProgram({"sweep", "LD", "1", "20", "2000000", "--plot", "p.png", "--csv", "/dev/null"},
                                            {m_folder.string(), "C.UTF-8", std::nullopt, 256UL << 20});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_GT(std::filesystem::file_size(m_folder / "p.png"), 1000U);
}

// A sweep across a few units in the last place is plotted on an axis widened
// about its values, with a few ticks whose labels differ, and so within an
// address space far below what ticks finer than the doubles would take.
TEST_F(ProgramTest, SweepOverNeighbouringDoublesIsPlottedOnAWidenedAxis)
{
    if (!AddressSpaceCanBeLimited()) {
        GTEST_SKIP() << "a sanitized program cannot run under an address-space limit";
    }
    struct Case {
        std::vector<std::string> arguments;
        std::string label; // of a tick beside the swept values
    };
    // Ends one or a few doubles apart, stepped evenly and logarithmically, each plotted as SVG and
    // as PNG under the 256 MiB limit.
    const std::vector<Case> cases{
        {{"sweep", "LD", "1", "1.0000000000000002", "2"}, "1.0000000002"},
        {{"sweep", "PR", "1e20", "1.0000000000000003e20", "3"}, "1.0000000002e+20"},
        {{"sweep", "PR", "1e20", "1.0000000000000003e20", "3", "--log"}, "1.0000000002e+20"},
    };
    for (const Case& c : cases) {
        for (const std::string plot : {"p.svg", "p.png"}) {
            SCOPED_TRACE(c.arguments.back() + " " + plot);
            std::vector<std::string> arguments = c.arguments;
            arguments.insert(arguments.end(), {"--plot", plot, "--csv", "/dev/null"});
            const ProgramResult result =
                RunProgram(arguments, {m_folder.string(), "C.UTF-8", std::nullopt, 256UL << 20});
            EXPECT_EQ(result.exitStatus, 0) << result.err;
            EXPECT_EQ(result.err, "");
            ASSERT_TRUE(std::filesystem::exists(m_folder / plot));
            EXPECT_GT(std::filesystem::file_size(m_folder / plot), 1000U);
            if (plot == "p.svg") {
                // An SVG label stands between > and < as its element's text.
                EXPECT_NE(ReadFileBytes(m_folder / plot).find(">" + c.label + "<"), std::string::npos);
            }
            // Removes the plot, so that the next run's file is known to be its own.
            std::filesystem::remove(m_folder / plot);
        }
    }
}

TEST_F(ProgramTest, BatchWithOneBadRowGoesOnAndSaysSo)
{
    // Three rows, the second with a letter value for H.
    WriteFileBytes(m_folder / "in.csv", "D,H,LD\r\n6.5,1.4,8.0\r\n6.5,deep,8.0\r\n7.0,1.4,8.0\r\n");
    const ProgramResult result = Run({"batch", "in.csv", "--output", "out.csv"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "feedzone-cli: 1 of 3 rows not ok\n");
    const std::vector<CsvRecord> records = ParseCsv(ReadFileBytes(m_folder / "out.csv"));
    ASSERT_EQ(records.size(), 4U);
    // The status column is third from the end, followed by reason and validity.
    const std::size_t status = records[0].fields.size() - 3;
    EXPECT_EQ(records[0].fields[status + 1], "reason");
    EXPECT_EQ(records[0].fields.back(), "validity");
    EXPECT_EQ(records[1].fields[status], "ok");
    EXPECT_EQ(records[2].fields[status], "input rejected: column H");
    EXPECT_EQ(records[2].fields[status + 1], "column H: 'deep' is not a decimal number with '.' as decimal separator");
    EXPECT_EQ(records[3].fields[status], "ok");
    EXPECT_EQ(records[3].fields[status + 1], "");

    WriteFileBytes(m_folder / "good.csv", "LD\n8\n");
    const ProgramResult good = Run({"batch", "good.csv"});
    EXPECT_EQ(good.exitStatus, 0);
    EXPECT_EQ(ParseCsv(good.out).size(), 2U);
}

// A row beyond the length limit is reported for itself and the batch goes on;
// an endless input without a line end ends in the header's fault, within a
// memory limit far below what holding it would take.
TEST_F(ProgramTest, OverlongRowsAreMalformedAndEndlessInputEndsCleanly)
{
    // An H value of 3 << 20 digits, 3 MiB, beyond the 1 MiB row limit.
    WriteFileBytes(m_folder / "long.csv", "D,H\r\n6.5," + std::string(3 << 20, '1') + "\r\n7,1.4\r\n");
    const ProgramResult result = Run({"batch", "long.csv"});
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(result.err, "feedzone-cli: 1 of 2 rows not ok\n");
    const std::vector<CsvRecord> records = ParseCsv(result.out);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[1].fields[records[1].fields.size() - 3], "malformed row: longer than 1 MiB");
    EXPECT_EQ(records[2].fields[records[2].fields.size() - 3], "ok");
    // The long value is not written back: the output stays under 2000 bytes.
    EXPECT_LT(result.out.size(), 2000U) << "the long text is not written back";

    // 1 GiB of address space unless the build is sanitized.
    const std::optional<unsigned long> memoryLimit =
        AddressSpaceCanBeLimited() ? std::optional<unsigned long>(1UL << 30) : std::nullopt;
    const ProgramResult endless = RunProgram({"batch", "/dev/zero"}, {m_folder.string(), "C.UTF-8", std::nullopt, memoryLimit});
    EXPECT_EQ(endless.exitStatus, 3);
    // /dev/zero never ends and has no line end, so the batch stops at the header's 1 MiB limit
    // with status 3.
    EXPECT_EQ(endless.err, "feedzone-cli: /dev/zero: header row: longer than 1 MiB\n");
}

TEST_F(ProgramTest, BatchInputThatCannotBeUsed)
{
    // A missing input gives status 4.
    const ProgramResult missing = Run({"batch", "none.csv"});
    EXPECT_EQ(missing.exitStatus, 4);
    ExpectOneLine(missing.err);
    // A header that joins names with ';' is rejected input, status 3, with a message naming the
    // separator expected.
    WriteFileBytes(m_folder / "bad.csv", "D;H\n6.5;1.4\n");
    const ProgramResult header = Run({"batch", "bad.csv"});
    EXPECT_EQ(header.exitStatus, 3);
    EXPECT_EQ(header.err, "feedzone-cli: bad.csv: column 'D;H' of the header joins names with ';': the column "
                          "separator is ',', as in 'D,H'\n");
}

// Whatever name reaches the input file (itself, a symbolic or hard link, a name
// of an open descriptor, or standard output appending to it), batch refuses it
// as its output before writing anything, whether the output would be replaced
// through a temporary file or, in a folder that takes no new names, written in
// place, where it would empty the input and read its own rows back.
TEST_F(ProgramTest, BatchRefusesAnOutputThatIsItsInput)
{
    namespace fs = std::filesystem;
    ASSERT_EQ(::geteuid(), 0U) << "running as user nobody needs root";
    const std::string rows = "LD\r\n8\r\n7\r\n";
    // The input, a hard link and a symbolic link to it, afresh for each case.
    const auto makeInput = [&](bool forNobody) {
        // Earlier links are removed first, as hard and symbolic links cannot be created over
        // existing names.
        for (const char* name : {"in.csv", "hard.csv", "link.csv"}) {
            fs::remove(m_folder / name);
        }
        WriteFileBytes(m_folder / "in.csv", rows);
        fs::create_hard_link(m_folder / "in.csv", m_folder / "hard.csv");
        fs::create_symlink("in.csv", m_folder / "link.csv");
        // The input belongs to nobody when the program runs as nobody, and to root otherwise.
        ASSERT_EQ(::chown((m_folder / "in.csv").c_str(), forNobody ? 65534 : 0, forNobody ? 65534 : 0), 0);
    };
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> standardInput;
        std::optional<std::string> standardOutput;
        std::string output;
        std::string input;
    };
    // Each case reaches in.csv twice: by the same name, a hard link, a symbolic link, a ./ path,
    // /dev/stdin or /proc/self/fd/0 with in.csv as standard input, or /dev/stdout and plain
    // standard output appending to in.csv or hard.csv.
    const std::vector<Case> cases{
        {{"batch", "in.csv", "--output", "in.csv"}, {}, {}, "in.csv", "in.csv"},
        {{"batch", "in.csv", "--output", "hard.csv"}, {}, {}, "hard.csv", "in.csv"},
        {{"batch", "link.csv", "-o", "./in.csv"}, {}, {}, "./in.csv", "link.csv"},
        {{"batch", "in.csv", "--output", "link.csv"}, {}, {}, "link.csv", "in.csv"},
        {{"batch", "/dev/stdin", "--output", "hard.csv"}, "in.csv", {}, "hard.csv", "/dev/stdin"},
        {{"batch", "/proc/self/fd/0", "--output", "in.csv"}, "in.csv", {}, "in.csv", "/proc/self/fd/0"},
        {{"batch", "in.csv", "--output", "/dev/stdout"}, {}, "in.csv", "/dev/stdout", "in.csv"},
        {{"batch", "in.csv"}, {}, "hard.csv", "standard output", "in.csv"},
    };
    const auto refuseAll = [&](bool asNobody) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.arguments.back());
            makeInput(asNobody);
            const std::vector<std::string> before = FolderNames(m_folder);
            ProgramOptions options{.folder = m_folder.string()};
            options.fileSizeLimit = 1UL << 20; // ends a batch that reads its own rows back
            options.asNobody = asNobody;
            options.standardInput = c.standardInput;
            options.standardOutput = c.standardOutput;
            const ProgramResult result = RunProgram(c.arguments, options);
            EXPECT_EQ(result.exitStatus, 4);
            EXPECT_EQ(result.err, "feedzone-cli: the output '" + c.output + "' is the input file '" + c.input +
                                      "': choose another output\n");
            // The input is untouched and no new name remains.
            EXPECT_EQ(ReadFileBytes(m_folder / "in.csv"), rows);
            EXPECT_EQ(FolderNames(m_folder), before);
        }
    };
    {
        SCOPED_TRACE("replaced through a temporary file");
        refuseAll(false);
    }
    {
        SCOPED_TRACE("written in place");
        // A root-owned folder with mode 0755 takes no new names from nobody, so the output would
        // be written in place.
        fs::permissions(m_folder, fs::perms(0755));
        refuseAll(true);
    }
    // A separate output is accepted: a header and the two rows.
    const ProgramResult elsewhere = Run({"batch", "in.csv", "--output", "out.csv"});
    EXPECT_EQ(elsewhere.exitStatus, 0) << elsewhere.err;
    EXPECT_EQ(ParseCsv(ReadFileBytes(m_folder / "out.csv")).size(), 3U);
}

// The keys of a JSON object, sorted.
QStringList SortedKeys(const QJsonObject& object)
{
    // Sorted, so they compare with the lists below, which are written in sorted order.
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

// Two outputs of one command that would end in one file are refused before
// anything is written, whatever names or links reach the file: the same name,
// a hard link or a symbolic link to an existing file, a link to a file yet to be
// created, a path through another folder, and standard output, by "-" or where
// it is redirected. Without the check the later output replaced the earlier
// one and the command ended with 0.
TEST_F(ProgramTest, OutputsThatNameOneFileAreRefusedBeforeAnythingIsWritten)
{
    namespace fs = std::filesystem;
    // old.svg with a hard link and a symbolic link to it, a link to new.png that does not yet
    // exist, and a subfolder for a sub/../ path.
    WriteFileBytes(m_folder / "old.svg", "earlier");
    fs::create_hard_link(m_folder / "old.svg", m_folder / "hard.svg");
    fs::create_symlink("old.svg", m_folder / "link.svg");
    fs::create_symlink("new.png", m_folder / "dangling.png");
    fs::create_directory(m_folder / "sub");
    // A 3 by 3 map, a 3-point sweep, the same sweep with 10 samples of a varied f_bc, and an
    // uncertainty run.
    const std::vector<std::string> map{"map", "N", "10", "120", "3", "PR", "1", "10", "3"};
    const std::vector<std::string> sweep{"sweep", "N", "10", "120", "3"};
    const std::vector<std::string> varied{"sweep", "N", "10", "120", "3", "--vary", "fbc=uniform:0.6:0.9",
                                          "--samples", "10"};
    const std::vector<std::string> uncertainty{"uncertainty", "--vary", "fbc=uniform:0.6:0.9", "--samples", "10"};
    const auto with = [](std::vector<std::string> arguments, const std::vector<std::string>& more) {
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> standardOutput;
        std::string pair;
    };
    // Each message names --csv before --plot whatever their order on the command line, and
    // standard output before a file.
    const std::vector<Case> cases{
        {with(map, {"--csv", "same.png", "--plot", "same.png"}), {}, "--csv 'same.png' and --plot 'same.png'"},
        {with(uncertainty, {"--csv", "same.svg", "--plot", "same.svg"}), {}, "--csv 'same.svg' and --plot 'same.svg'"},
        {with(sweep, {"--csv", "same.svg", "--plot", "same.svg"}), {}, "--csv 'same.svg' and --plot 'same.svg'"},
        {with(varied, {"--csv", "same.svg", "--plot", "same.svg"}), {}, "--csv 'same.svg' and --plot 'same.svg'"},
        {with(sweep, {"--csv", "old.svg", "--plot", "hard.svg"}), {}, "--csv 'old.svg' and --plot 'hard.svg'"},
        {with(map, {"--plot", "old.svg", "--csv", "link.svg"}), {}, "--csv 'link.svg' and --plot 'old.svg'"},
        {with(map, {"--csv", "dangling.png", "--plot", "new.png"}), {}, "--csv 'dangling.png' and --plot 'new.png'"},
        {with(sweep, {"--csv", "sub/../new.svg", "--plot", "new.svg"}), {}, "--csv 'sub/../new.svg' and --plot 'new.svg'"},
        {with(uncertainty, {"--csv", "-"}), {}, "standard output and --csv '-'"},
        {with(uncertainty, {"--plot", "link.svg"}), "old.svg", "standard output and --plot 'link.svg'"},
        {{"sensitivity", "--plot", "old.svg"}, "hard.svg", "standard output and --plot 'old.svg'"},
        {with(map, {"--plot", "old.svg"}), "old.svg", "standard output and --plot 'old.svg'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        const std::vector<std::string> before = FolderNames(m_folder);
        ProgramOptions options{.folder = m_folder.string()};
        options.standardOutput = c.standardOutput;
        const ProgramResult result = RunProgram(c.arguments, options);
        EXPECT_EQ(result.exitStatus, 4);
        EXPECT_EQ(result.err, "feedzone-cli: " + c.pair + " are the same file: give each output a file of its own\n");
        EXPECT_EQ(FolderNames(m_folder), before);
        EXPECT_EQ(ReadFileBytes(m_folder / "old.svg"), "earlier");
    }
    // A device takes both, and other files are other files.
    const ProgramOptions toNull{.folder = m_folder.string(), .standardOutput = "/dev/null"};
    // /dev/null as both standard output and --csv is accepted.
    EXPECT_EQ(RunProgram(with(uncertainty, {"--csv", "/dev/null"}), toNull).exitStatus, 0);
    // same.csv and same.png share a stem but are different files: the 3 by 3 map gives a header
    // and nine rows, and the PNG begins with its signature.
    const ProgramResult apart = Run(with(map, {"--csv", "same.csv", "--plot", "same.png"}));
    EXPECT_EQ(apart.exitStatus, 0) << apart.err;
    EXPECT_EQ(ParseCsv(ReadFileBytes(m_folder / "same.csv")).size(), 10U);
    EXPECT_EQ(ReadFileBytes(m_folder / "same.png").substr(1, 3), "PNG");
}

// "-" names standard output wherever a command writes a table or the report; a
// picture is not written there. It once named a file "-".
TEST_F(ProgramTest, DashIsStandardOutput)
{
    WriteFileBytes(m_folder / "in.csv", "LD\r\n8\r\n");
    // Each command writes its table to standard output with "-", with the records it must give: a
    // 3-point sweep 4, a 2 by 2 map 5, and a one-row batch 2.
    const struct {
        std::vector<std::string> arguments;
        std::size_t records;
    } tables[] = {
        {{"sweep", "N", "10", "120", "3", "--csv", "-"}, 4},
        {{"sweep", "N", "10", "120", "3", "--vary", "fbc=uniform:0.6:0.9", "--samples", "10", "--csv", "-"}, 4},
        {{"map", "N", "10", "120", "2", "PR", "1", "10", "2", "--csv", "-"}, 5},
        {{"batch", "in.csv", "--output", "-"}, 2},
    };
    for (const auto& c : tables) {
        SCOPED_TRACE(c.arguments.front());
        const ProgramResult result = Run(c.arguments);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(ParseCsv(result.out).size(), c.records);
    }
    // Each command with --plot - ends with status 2.
    for (const std::string command : {"sweep N 10 120 3", "map N 10 120 2 PR 1 10 2", "uncertainty --vary fbc=uniform:0.6:0.9",
                                      "sensitivity"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> arguments;
        std::istringstream words(command);
        for (std::string word; words >> word;) {
            arguments.push_back(word);
        }
        arguments.insert(arguments.end(), {"--plot", "-"});
        const ProgramResult result = Run(arguments);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.err,
                  "feedzone-cli: --plot cannot write a picture to standard output ('-'): name a .png or .svg file\n");
    }
    // No file named "-" was created.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "-"));

    // The report goes there as the file would hold it once the run ended:
    // nothing where a rejected run removes it.
    const ProgramResult report = Run({"report", "--output", "-"});
    EXPECT_EQ(report.exitStatus, 0) << report.err;
    EXPECT_EQ(report.out, ReadFileBytes(FEEDZONE_TEST_DATA_DIR "/default_report.txt"));
    // A rejected run with -o - writes nothing to standard output, as it would leave no report
    // file.
    const ProgramResult rejected = Run({"report", "-o", "-", "--LD", "0.74"});
    EXPECT_EQ(rejected.exitStatus, 5);
    EXPECT_EQ(rejected.out, "");
    ExpectOneLine(rejected.err);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "-"));
}

// SIGINT or SIGTERM while a run that would take days writes its CSV file: the
// program stops the run, removes its temporary file, never creates the target
// and exits with 128 plus the signal's number. It once died at once and left
// the temporary file behind.
TEST_F(ProgramTest, ASignalStopsALongRunAndLeavesNoFileBehind)
{
    // The exit status is 128 plus the signal's number: 130 for SIGINT, which is 2, and 143 for
    // SIGTERM, which is 15.
    const struct {
        std::vector<std::string> arguments;
        int signal;
        int exitStatus;
    } cases[] = {
        {{"map", "N", "10", "120", "10000000", "PR", "1", "1e30", "10000000", "--log2", "--csv", "big.csv"}, SIGINT, 130},
        {{"sweep", "N", "10", "120", "10000000", "--vary", "fbc=uniform:0.6:0.9", "--samples", "10000000", "--csv",
          "big.csv"},
         SIGTERM,
         143},
        {{"uncertainty", "--vary", "fbc=uniform:0.6:0.9", "--samples", "10000000", "--csv", "big.csv"}, SIGINT, 130},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        // Started without waiting; the destructor kills it should an assertion end the test first.
        RunningProgram program(c.arguments, {.folder = m_folder.string()});
        // The temporary file stands once the run is under way.
        const auto writing = [this] {
            // The temporary file's name is a dot, the target's name and another dot, followed by
            // more.
            const std::vector<std::string> names = FolderNames(m_folder);
            return std::any_of(names.begin(), names.end(),
                               [](const std::string& name) { return name.starts_with(".big.csv."); });
        };
        // Polls up to 60000 times, a millisecond apart, for the temporary file.
        for (int wait = 0; !writing() && wait < 60000; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(writing());
        program.Signal(c.signal);
        // Waits up to 60 seconds; a program still running then is killed and reports -1.
        const ProgramResult result = program.Wait(std::chrono::seconds(60));
        EXPECT_EQ(result.exitStatus, c.exitStatus);
        EXPECT_EQ(result.err, "feedzone-cli: stopped; the files not yet complete were removed\n");
        // The folder is empty: neither the temporary file nor big.csv remains.
        EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{});
    }
}

// A batch that waits for rows on a pipe is broken off by SIGINT too, with its
// output removed.
TEST_F(ProgramTest, ASignalStopsABatchWaitingForItsInput)
{
    const std::string pipe = (m_folder / "rows").string();
    // A named pipe that the program reads as its standard input.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Held open for reading and writing, the pipe never ends and never blocks the test.
    const int rows = ::open(pipe.c_str(), O_RDWR);
    ASSERT_GE(rows, 0);
    const std::string header = "LD\r\n8\r\n";
    // The header and one row go in at once; since this descriptor also reads, the pipe never meets
    // end of file.
    ASSERT_EQ(::write(rows, header.data(), header.size()), static_cast<ssize_t>(header.size()));
    RunningProgram program({"batch", "/dev/stdin", "--output", "out.csv"},
                           {.folder = m_folder.string(), .standardInput = pipe});
    // Once the program has taken the rows it waits for more.
    const auto waiting = [rows] {
        int unread = 0;
        // FIONREAD gives the bytes not yet read; zero means the program has taken the header and
        // row and is waiting for more.
        return ::ioctl(rows, FIONREAD, &unread) == 0 && unread == 0;
    };
    for (int wait = 0; !waiting() && wait < 60000; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(waiting());
    program.Signal(SIGINT);
    const ProgramResult result = program.Wait(std::chrono::seconds(60));
    ::close(rows);
    EXPECT_EQ(result.exitStatus, 130);
    ExpectOneLine(result.err);
    // Only the pipe remains: out.csv and its temporary file were removed.
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"rows"});
}

TEST_F(ProgramTest, LimitsAsJsonHasExactlyItsKeysAndNullsWhereNoValueExists)
{
    // The exact top-level keys; each case must have all of them, some of them null.
    const QStringList topKeys{"B", "K", "c", "cases", "ld_min", "ln_pr_max", "pr_max", "reason", "run_status",
                              "validity"};
    const QStringList caseKeys{"M", "Q_cm3_per_rev", "Q_cm3_per_s", "case", "flight", "g_per_rev", "kg_per_h",
                               "phi_deg", "pressure", "root", "status"};
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* runStatus;
        bool limits;  // pr_max and ld_min exist
        bool balance; // B, K and every case's terms exist
        bool mass;
    };
    // The defaults with a bulk density give every value; L/D 0.74 keeps the limits and terms but
    // has no mass without a bulk density; H 3.25 faults in the geometry and leaves neither.
    const Case cases[] = {
        {"defaults with a bulk density", {"--bulk-density", "0.55"}, "ok", true, true, true},
        {"case 1 negative", {"--LD", "0.74"}, "case 1 negative", true, true, false},
        {"the geometry faults", {"-H", "3.25"}, "division by zero in geometry", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"limits", "--format", "json"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramResult result = Run(arguments);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.err, "");
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(result.out), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << result.out;
        const QJsonObject top = document.object();
        // The keys match even where their values are null.
        EXPECT_EQ(SortedKeys(top), topKeys);
        EXPECT_EQ(top["run_status"].toString().toStdString(), c.runStatus);
        EXPECT_EQ(top["pr_max"].isDouble(), c.limits);
        EXPECT_EQ(top["ld_min"].isDouble(), c.limits);
        EXPECT_EQ(top["B"].isDouble(), c.balance);
        const QJsonArray caseObjects = top["cases"].toArray();
        ASSERT_EQ(caseObjects.size(), 4);
        for (qsizetype i = 0; i < caseObjects.size(); ++i) {
            const QJsonObject object = caseObjects[i].toObject();
            EXPECT_EQ(SortedKeys(object), caseKeys);
            EXPECT_EQ(object["case"].toInt(), i + 1);
            EXPECT_EQ(object["M"].isDouble(), c.balance);
            EXPECT_EQ(object["Q_cm3_per_s"].isDouble(), c.balance);
            EXPECT_EQ(object["kg_per_h"].isDouble(), c.mass);
        }
    }
    const QJsonObject defaults =
        QJsonDocument::fromJson(QByteArray::fromStdString(Run({"limits", "--format", "json"}).out)).object();
    const QJsonObject case1 = defaults["cases"].toArray()[0].toObject();
    EXPECT_NEAR(case1["Q_cm3_per_s"].toDouble(), 95.514416, 5e-7);
    // Q per revolution is Q per second divided by the revolutions per second, 52 / 60.
    EXPECT_NEAR(case1["Q_cm3_per_rev"].toDouble(), 95.514416 / (52.0 / 60.0), 1e-6);
    EXPECT_NEAR(case1["M"].toDouble(), 0.341788, 5e-7);
    EXPECT_NEAR(defaults["ld_min"].toDouble(), 0.756116, 5e-7);
}

TEST_F(ProgramTest, LimitsBeyondTheDoubleRangeGiveTheLogarithmAndNoInfinity)
{
    // At L/D 100 pr_max lies beyond the largest double, whose logarithm is about 709.78, so only
    // ln_pr_max, 913.584, is given.
    const ProgramResult json = Run({"limits", "--LD", "100", "--format", "json"});
    EXPECT_EQ(json.exitStatus, 0);
    const nlohmann::json limits = nlohmann::json::parse(json.out);
    EXPECT_TRUE(limits["pr_max"].is_null()) << json.out;
    EXPECT_NEAR(limits["ln_pr_max"].get<double>(), 913.584, 5e-4) << json.out;
    EXPECT_EQ(json.out.find("inf"), std::string::npos);
    EXPECT_EQ(json.out.find("nan"), std::string::npos);
    const ProgramResult text = Run({"limits", "--LD", "100"});
    EXPECT_EQ(text.exitStatus, 0);
    // The text form says none and gives the logarithm.
    EXPECT_NE(text.out.find("pr_max     none (ln 913.584)\n"), std::string::npos) << text.out;
}

TEST_F(ProgramTest, LimitsAsTextShowsTheLimitsTheCasesAndWhyTheRunStops)
{
    // L/D 0.74 with a bulk density: the text gives pr_max, ld_min, the run's ending and its
    // reason, and a row of the case table that begins with 2.
    const ProgramResult result = Run({"limits", "--LD", "0.74", "--bulk-density", "0.55"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    for (const char* line : {"pr_max     863.093 (ln 6.76052)\n", "ld_min     0.756116\n", "run        case 1 negative\n",
                             "reason     case 1 output is negative (−71.57 cm³/s): outside the physical range "
                             "(0 < phi_1 < 90 deg): the pressure ratio 1000 is more than this zone builds at L/D "
                             "0.74; with a pressure ratio from 1 to 863 or an L/D of at least 0.757 the run completes "
                             "inside the physical range\n",
                             "2           0           0.145789    0           0.145789    70.9621     102.147     "
                             "117.862     202.252     64.8243     ok\n"}) {
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    }
}

TEST_F(ProgramTest, LimitsRejectsInputAndUsage)
{
    // A letter value is rejected input, status 3.
    const ProgramResult rejected = Run({"limits", "--LD", "short"});
    EXPECT_EQ(rejected.exitStatus, 3);
    EXPECT_EQ(rejected.err,
              "feedzone-cli: input rejected: --LD: 'short' is not a decimal number with '.' as decimal separator\n");
    // An unknown format or a zero bulk density is a usage error, status 2, on one line.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"limits", "--format", "xml"}, {"limits", "--bulk-density", "0"}}) {
        const ProgramResult usage = Run(arguments);
        EXPECT_EQ(usage.exitStatus, 2);
        ExpectOneLine(usage.err);
        EXPECT_EQ(usage.err.rfind("feedzone-cli: ", 0), 0U) << usage.err;
    }
}

} // namespace
} // namespace feedzone::cli::test
