// A feedzone-cli command run inside the test, as the program runs it, with "."
// as the locale's decimal separator: its output and its messages as texts.
#pragma once

#include "analysis/run_control.h"
#include "cli/program/exit_status.h"
#include "cli/program/progress_line.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace feedzone::test {

struct CommandResult {
    cli::ExitStatus status = cli::ExitStatus::Success;
    std::string out;
    std::string err;
};

// What steers a long run of the command: its cancellation, whether its
// messages are taken for a terminal, and its clock.
struct RunSteering {
    const CancelToken* cancel = nullptr;
    bool terminal = false;
    cli::ProgressClock clock = &std::chrono::steady_clock::now;
};

// The arguments after the program's name. The output goes to out where one is
// given (and is then not read back), else to a temporary file; a command line
// that does not parse gives the parser's status and message.
CommandResult RunInProcess(const std::vector<std::string>& arguments, std::FILE* out = nullptr,
                           const RunSteering& steering = {});

} // namespace feedzone::test
