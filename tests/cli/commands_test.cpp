// The commands run in-process on streams the test hands them: what reaches the
// output, what reaches the messages, and the status, without a subprocess.
#include "cli/program/command_line.h"
#include "cli/program/commands.h"
#include "cli/program/sensitivity_command.h"

#include "analysis/sensitivity.h"
#include "output/sensitivity_csv.h"
#include "output/sensitivity_json.h"
#include "output/sensitivity_table.h"
#include "model/parameter_table.h"
#include "tests/cli/command_in_process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace feedzone::cli {
namespace {

// Lets unique_ptr close /dev/full when the test ends.
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using test::CommandResult;
using test::RunInProcess;

TEST(CommandsInProcess, ResultsGoToTheOutputAndMessagesToTheMessageStream)
{
    const CommandResult limits = RunInProcess({"limits", "--format", "json"});
    EXPECT_EQ(limits.status, ExitStatus::Success);
    EXPECT_EQ(limits.err, "");
    EXPECT_EQ(nlohmann::json::parse(limits.out)["run_status"], "ok");

    // Solves for N between 1 and 500 so that case 1 delivers 75 cm3/s, which JSON must report
    // within 1e-9.
    const CommandResult solved = RunInProcess({"solve", "N", "1", "500", "--case", "1", "--target", "75", "--format", "json"});
    EXPECT_EQ(solved.status, ExitStatus::Success) << solved.err;
    EXPECT_NEAR(nlohmann::json::parse(solved.out)["Q_cm3_per_s"].get<double>(), 75.0, 1e-9);

    const CommandResult sweep = RunInProcess({"sweep", "LD", "2", "8", "3"});
    EXPECT_EQ(sweep.status, ExitStatus::Success);
    EXPECT_EQ(sweep.out.substr(0, 3), "LD,");
    // Three LD points plus the header make four lines.
    EXPECT_EQ(std::count(sweep.out.begin(), sweep.out.end(), '\n'), 4);

    const CommandResult unreached = RunInProcess({"solve", "N", "1", "500", "--case", "2", "--target", "5000"});
    EXPECT_EQ(unreached.status, ExitStatus::NoSolution);
    EXPECT_EQ(unreached.out, "");
    // rfind at position 0 checks only for the prefix, leaving the rest of the message free.
    EXPECT_EQ(unreached.err.rfind("feedzone-cli: case 2 does not reach 5000 cm3/s", 0), 0U) << unreached.err;
}

// An output that takes no bytes ends the command as a write failure, whichever
// command wrote to it.
TEST(CommandsInProcess, AnOutputThatCannotBeWrittenIsAWriteFailure)
{
    // /dev/full opens for writing, but every write fails with ENOSPC. The ASSERT stops the test on
    // a system that lacks it.
    const std::unique_ptr<std::FILE, CloseFile> full(std::fopen("/dev/full", "w"));
    ASSERT_NE(full, nullptr);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"limits"}, {"solve", "N", "1", "500", "--case", "1", "--target", "75"},
          {"sweep", "LD", "2", "8", "3"}, {"sensitivity"}}) {
        SCOPED_TRACE(arguments.front());
        const CommandResult result = RunInProcess(arguments, full.get());
        EXPECT_EQ(result.status, ExitStatus::WriteFailure);
        // The message names 'standard output' because the FILE is handed to the command as its
        // output.
        EXPECT_EQ(result.err, "feedzone-cli: cannot write 'standard output': No space left on device\n");
    }
}

// A text the user gave comes back escaped, so that every message stays one line.
TEST(CommandsInProcess, MessagesEchoControlCharactersEscaped)
{
    // Names, counts and plot paths that are refused give Usage, while numbers that do not read
    // give InputRejected. In both cases the control character comes back as a backslash escape, so
    // err holds only its closing newline.
    const struct {
        std::vector<std::string> arguments;
        const char* echoed;
        ExitStatus status;
    } cases[] = {
        {{"sweep", "L\nD", "1", "2", "3"}, "'L\\nD'", ExitStatus::Usage},
        {{"sweep", "LD", "1", "2", "3\r"}, "'3\\r'", ExitStatus::Usage},
        {{"sweep", "LD", "1", "2", "3", "--plot", "a\nb.txt"}, "'a\\nb.txt'", ExitStatus::Usage},
        {{"limits", "--bulk-density", "-1\n"}, "'-1\\n'", ExitStatus::InputRejected},
        {{"solve", "N", "1\t", "500", "--case", "1", "--target", "75"}, "'1\\t'", ExitStatus::InputRejected},
        {{"sensitivity", "--change", "1\n0%"}, "'1\\n0%'", ExitStatus::InputRejected},
        {{"sensitivity", "--change", "100\r"}, "'100\\r'", ExitStatus::InputRejected},
        {{"sensitivity", "--plot", "a\nb.txt"}, "'a\\nb.txt'", ExitStatus::Usage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.echoed);
        const CommandResult result = RunInProcess(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.echoed), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

// The change reads as a percentage by the command line's number rule, with the
// locale's separator too, to the double nearest the fraction it stands for.
TEST(SensitivityCommand, ChangeReadsAsAPercentage)
{
    // A value that does not read gives InputRejected, and one that reads but lies outside the open
    // range from 0 to 100 gives Usage. A leading space is accepted and a trailing one is not. A
    // number without '%' is still taken as a percentage.
    const struct {
        const char* text;
        char separator;
        std::optional<double> change; // none where it is refused
        ExitStatus status;
    } cases[] = {
        {"10%", '.', 0.1, ExitStatus::Success},
        {"10", '.', 0.1, ExitStatus::Success},
        {" 12.5 % ", '.', std::nullopt, ExitStatus::InputRejected},
        {" 12.5 %", '.', 0.125, ExitStatus::Success},
        {"12,5%", ',', 0.125, ExitStatus::Success},
        {"0.3%", '.', 0.003, ExitStatus::Success},
        {"7e-1%", '.', 0.7 / 100.0, ExitStatus::Success}, // an exponent of its own: divided
        {"99.99999999999999", '.', 0.9999999999999999, ExitStatus::Success},
        {"12,5%", '.', std::nullopt, ExitStatus::InputRejected},
        {"%", '.', std::nullopt, ExitStatus::InputRejected},
        {"10%%", '.', std::nullopt, ExitStatus::InputRejected},
        {"ten", '.', std::nullopt, ExitStatus::InputRejected},
        {"0", '.', std::nullopt, ExitStatus::Usage},
        {"-10%", '.', std::nullopt, ExitStatus::Usage},
        {"100%", '.', std::nullopt, ExitStatus::Usage},
        {"1e300", '.', std::nullopt, ExitStatus::Usage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto change = ReadChangePercentage(c.text, c.separator);
        if (c.change) {
            ASSERT_TRUE(std::holds_alternative<double>(change));
            // Exact equality checks the nearest-double rule. For example, "7e-1%" must equal 0.7 /
            // 100.0, so the exponent is applied before the division.
            EXPECT_EQ(std::get<double>(change), *c.change);
        } else {
            ASSERT_TRUE(std::holds_alternative<ArgumentFault>(change));
            EXPECT_EQ(std::get<ArgumentFault>(change).status, c.status);
        }
    }
    // The message quotes the text as the user gave it.
    EXPECT_EQ(std::get<ArgumentFault>(ReadChangePercentage("100%", '.')).message,
              "--change must lie above 0 and below 100 (a percentage, as 10%), not '100%'");
}

// Each format writes the analysis of the given set and change; the case sorts
// the text and is the JSON's case.
TEST(SensitivityCommand, WritesTheAnalysisOfTheGivenSetInEachFormat)
{
    // The same set is given to the command as "--fbc 0.22", so both sides analyse equal parameters
    // with a 20% change.
    OperatingParameters params = kDefaultParameters;
    params.BarrelFrictionCircum = 0.22;
    const Sensitivity sensitivity = ComputeSensitivity(params, 0.2);
    const struct {
        std::vector<std::string> format;
        std::string expected;
    } cases[] = {
        {{}, SensitivityText(sensitivity, 2)},
        {{"--format", "text"}, SensitivityText(sensitivity, 2)},
        {{"--format", "json"}, SensitivityJson(sensitivity, 2)},
        {{"--format", "csv"}, SensitivityCsv(sensitivity)},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"sensitivity", "--fbc", "0.22", "--case", "3", "--change", "20%"};
        arguments.insert(arguments.end(), c.format.begin(), c.format.end());
        const CommandResult result = RunInProcess(arguments);
        EXPECT_EQ(result.status, ExitStatus::Success) << result.err;
        EXPECT_EQ(result.out, c.expected);
        EXPECT_EQ(result.err, "");
    }
    const CommandResult defaults = RunInProcess({"sensitivity", "--format", "json"});
    EXPECT_EQ(defaults.out, SensitivityJson(ComputeSensitivity(kDefaultParameters, kDefaultSensitivityChange), 0));
    // When a parameter is refused, nothing is written to the output.
    const CommandResult badParameter = RunInProcess({"sensitivity", "--fs", "x"});
    EXPECT_EQ(badParameter.status, ExitStatus::InputRejected);
    EXPECT_EQ(badParameter.out, "");
}

// The plot is written beside the text; one that cannot be is the command's failure.
TEST(SensitivityCommand, WritesThePlotOrSaysWhyNot)
{
    const test::TempFolder folder("feedzone-sensitivity-");
    const std::string plot = folder.File("tornado.svg");
    const CommandResult written = RunInProcess({"sensitivity", "--case", "2", "--plot", plot});
    EXPECT_EQ(written.status, ExitStatus::Success) << written.err;
    // The SVG holds the case 2 title as text.
    EXPECT_NE(test::ReadFileBytes(plot).find("Case 2: no friction on either flight"), std::string::npos);
    // The folder "missing" is never created, so the plot cannot be opened.
    const std::string unwritable = folder.File("missing/tornado.png");
    const CommandResult failed = RunInProcess({"sensitivity", "--plot", unwritable});
    EXPECT_EQ(failed.status, ExitStatus::CannotOpen);
    EXPECT_EQ(failed.err.rfind("feedzone-cli: ", 0), 0U);
}

} // namespace
} // namespace feedzone::cli
