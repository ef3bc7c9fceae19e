// The commands run in-process on streams the test hands them: what reaches the
// output, what reaches the messages, and the status, without a subprocess.
#include "cli/program/command_line.h"
#include "cli/program/commands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace feedzone::cli {
namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct CommandResult {
    ExitStatus status = ExitStatus::Success;
    std::string out;
    std::string err;
};

// Parses the arguments as the program does and runs the command with "." as
// the locale's separator, its output into a temporary file.
CommandResult RunInProcess(std::vector<const char*> arguments, std::FILE* out = nullptr)
{
    arguments.insert(arguments.begin(), "feedzone-cli");
    std::ostringstream help;
    std::ostringstream err;
    const ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), help, err);
    EXPECT_TRUE(parsed.command.has_value()) << err.str();
    const std::unique_ptr<std::FILE, CloseFile> temporary(std::tmpfile());
    const CommandStreams streams{out != nullptr ? out : temporary.get(), err};
    CommandResult result;
    result.status = std::visit(
        [&streams](const auto& command) {
            using Kind = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<Kind, BatchCommand>) {
                return RunBatchCommand(command, streams);
            } else if constexpr (std::is_same_v<Kind, ReportCommand>) {
                return RunReportCommand(command, '.', streams);
            } else if constexpr (std::is_same_v<Kind, SweepCommand>) {
                return RunSweepCommand(command, '.', streams);
            } else if constexpr (std::is_same_v<Kind, SolveCommand>) {
                return RunSolveCommand(command, '.', streams);
            } else if constexpr (std::is_same_v<Kind, UncertaintyCommand>) {
                return RunUncertaintyCommand(command, '.', streams);
            } else {
                return RunLimitsCommand(command, '.', streams);
            }
        },
        *parsed.command);
    if (out == nullptr) {
        std::rewind(temporary.get());
        char buffer[4096];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, temporary.get())) > 0) {
            result.out.append(buffer, read);
        }
    }
    result.err = err.str();
    return result;
}

TEST(CommandsInProcess, ResultsGoToTheOutputAndMessagesToTheMessageStream)
{
    const CommandResult limits = RunInProcess({"limits", "--format", "json"});
    EXPECT_EQ(limits.status, ExitStatus::Success);
    EXPECT_EQ(limits.err, "");
    EXPECT_EQ(nlohmann::json::parse(limits.out)["run_status"], "ok");

    const CommandResult solved = RunInProcess({"solve", "N", "1", "500", "--case", "1", "--target", "75", "--format", "json"});
    EXPECT_EQ(solved.status, ExitStatus::Success) << solved.err;
    EXPECT_NEAR(nlohmann::json::parse(solved.out)["Q_cm3_per_s"].get<double>(), 75.0, 1e-9);

    const CommandResult sweep = RunInProcess({"sweep", "LD", "2", "8", "3"});
    EXPECT_EQ(sweep.status, ExitStatus::Success);
    EXPECT_EQ(sweep.out.substr(0, 3), "LD,");
    EXPECT_EQ(std::count(sweep.out.begin(), sweep.out.end(), '\n'), 4);

    const CommandResult unreached = RunInProcess({"solve", "N", "1", "500", "--case", "2", "--target", "5000"});
    EXPECT_EQ(unreached.status, ExitStatus::NoSolution);
    EXPECT_EQ(unreached.out, "");
    EXPECT_EQ(unreached.err.rfind("feedzone-cli: case 2 does not reach 5000 cm3/s", 0), 0U) << unreached.err;
}

// An output that takes no bytes ends the command as a write failure, whichever
// command wrote to it.
TEST(CommandsInProcess, AnOutputThatCannotBeWrittenIsAWriteFailure)
{
    const std::unique_ptr<std::FILE, CloseFile> full(std::fopen("/dev/full", "w"));
    ASSERT_NE(full, nullptr);
    for (const std::vector<const char*>& arguments :
         {std::vector<const char*>{"limits"}, {"solve", "N", "1", "500", "--case", "1", "--target", "75"},
          {"sweep", "LD", "2", "8", "3"}}) {
        SCOPED_TRACE(arguments.front());
        const CommandResult result = RunInProcess(arguments, full.get());
        EXPECT_EQ(result.status, ExitStatus::WriteFailure);
        EXPECT_EQ(result.err, "feedzone-cli: cannot write 'standard output': No space left on device\n");
    }
}

// A text the user gave comes back escaped, so that every message stays one line.
TEST(CommandsInProcess, MessagesEchoControlCharactersEscaped)
{
    const struct {
        std::vector<const char*> arguments;
        const char* echoed;
        ExitStatus status;
    } cases[] = {
        {{"sweep", "L\nD", "1", "2", "3"}, "'L\\nD'", ExitStatus::Usage},
        {{"sweep", "LD", "1", "2", "3\r"}, "'3\\r'", ExitStatus::Usage},
        {{"sweep", "LD", "1", "2", "3", "--plot", "a\nb.txt"}, "'a\\nb.txt'", ExitStatus::Usage},
        {{"limits", "--bulk-density", "-1\n"}, "'-1\\n'", ExitStatus::InputRejected},
        {{"solve", "N", "1\t", "500", "--case", "1", "--target", "75"}, "'1\\t'", ExitStatus::InputRejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.echoed);
        const CommandResult result = RunInProcess(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.echoed), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

} // namespace
} // namespace feedzone::cli
