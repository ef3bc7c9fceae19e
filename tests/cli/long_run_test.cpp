// Long runs of the commands in-process: a run whose token is cancelled leaves
// nothing behind, and a run whose messages go to a terminal shows its progress
// there and erases it.
#include "analysis/run_control.h"
#include "tests/cli/command_in_process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace feedzone::cli {
namespace {

using feedzone::test::FolderNames;
using test::CommandResult;
using test::RunInProcess;

// Every command that writes files as it computes ends with Interrupted and one
// line when its run is cancelled: the file it was writing is removed, the file
// it would have replaced keeps its content, and no plot is drawn.
TEST(LongRun, ACancelledRunLeavesNoFileBehind)
{
    const feedzone::test::TempFolder folder("feedzone-cancel-");
    const std::string csv = folder.File("out.csv");
    const std::string plot = folder.File("out.png");
    feedzone::test::WriteFileBytes(csv, "earlier");
    feedzone::test::WriteFileBytes(folder.File("in.csv"), "LD\r\n8\r\n7\r\n");
    CancelToken cancelled;
    cancelled.Cancel();
    const std::vector<std::vector<std::string>> commands{
        {"map", "N", "10", "120", "300", "PR", "1", "10", "300", "--csv", csv, "--plot", plot},
        {"uncertainty", "--vary", "fbc=uniform:0.6:0.9", "--samples", "200000", "--csv", csv, "--plot", plot},
        {"sweep", "N", "10", "120", "50", "--csv", csv, "--plot", plot},
        {"sweep", "N", "10", "120", "3", "--vary", "fbc=uniform:0.6:0.9", "--samples", "100000", "--csv", csv,
         "--plot", plot},
        {"batch", folder.File("in.csv"), "--output", csv},
    };
    const std::vector<std::string> before = FolderNames(folder.Path());
    for (const std::vector<std::string>& arguments : commands) {
        SCOPED_TRACE(arguments.front() + " " + arguments[1]);
        const CommandResult result = RunInProcess(arguments, nullptr, {.cancel = &cancelled});
        EXPECT_EQ(result.status, ExitStatus::Interrupted);
        EXPECT_EQ(result.err, "feedzone-cli: stopped; the files not yet complete were removed\n");
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(FolderNames(folder.Path()), before);
        EXPECT_EQ(feedzone::test::ReadFileBytes(csv), "earlier");
    }
    CancelToken untouched;
    const CommandResult whole = RunInProcess(commands.front(), nullptr, {.cancel = &untouched});
    EXPECT_EQ(whole.status, ExitStatus::Success) << whole.err;
    const std::string table = feedzone::test::ReadFileBytes(csv);
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 90001);
}

// On a terminal, with a clock that moves ten seconds at every reading, each long
// run (long enough for the run's own pace of progress calls) draws its line
// over itself on the messages and erases it before it ends; the results are
// untouched. Where the messages are no terminal they stay empty.
TEST(LongRun, ProgressOnATerminalOnlyAndErasedAtTheEnd)
{
    const struct {
        std::vector<std::string> arguments;
        const char* counted;
    } cases[] = {
        {{"map", "N", "10", "120", "500", "PR", "1", "10", "500", "--csv", "/dev/null"}, "% of 250000 points, about "},
        {{"uncertainty", "--vary", "fbc=uniform:0.6:0.9", "--samples", "400000"}, "% of 400000 samples, about "},
        {{"sweep", "N", "10", "120", "300000", "--csv", "/dev/null"}, "% of 300000 points, about "},
        {{"sweep", "N", "10", "120", "2", "--vary", "fbc=uniform:0.6:0.9", "--samples", "200000"},
         "% of 400000 samples, about "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        const CommandResult quiet = RunInProcess(c.arguments);
        EXPECT_EQ(quiet.status, ExitStatus::Success) << quiet.err;
        EXPECT_EQ(quiet.err, "");

        std::chrono::steady_clock::time_point now{};
        const CommandResult shown = RunInProcess(c.arguments, nullptr,
                                                 {.terminal = true, .clock = [&now] {
                                                      now += std::chrono::seconds(10);
                                                      return now;
                                                  }});
        EXPECT_EQ(shown.status, ExitStatus::Success) << shown.err;
        EXPECT_EQ(shown.out, quiet.out);
        EXPECT_EQ(shown.err.rfind("\rfeedzone-cli: ", 0), 0U) << shown.err;
        EXPECT_NE(shown.err.find(c.counted), std::string::npos) << shown.err;
        const std::size_t erased = shown.err.find_last_not_of(' ', shown.err.size() - 2);
        ASSERT_NE(erased, std::string::npos);
        std::string blank(shown.err.size() - erased - 2, ' ');
        blank.insert(blank.begin(), '\r');
        blank.push_back('\r');
        EXPECT_EQ(shown.err.substr(erased), blank) << "the last line is blanked";
        EXPECT_EQ(shown.err.find('\n'), std::string::npos);
    }
}

} // namespace
} // namespace feedzone::cli
