// The commands of feedzone-cli, from parsed arguments to exit status, each
// writing to the streams it is given: results to the output (where no file is
// named), messages to the message stream as one line each.
#pragma once

#include "analysis/run_control.h"
#include "cli/program/command_line.h"
#include "cli/program/exit_status.h"
#include "cli/program/progress_line.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string_view>

namespace feedzone::cli {

struct CommandStreams {
    std::FILE* out = stdout;
    std::ostream& err = std::cerr;
    // What stops a long run, if anything may; a run stopped by it ends the
    // command with Interrupted, its unfinished files removed.
    const CancelToken* cancel = nullptr;
    // Whether err is a terminal, where a long run shows its progress, and the
    // clock that paces it.
    bool errIsTerminal = false;
    ProgressClock clock = &std::chrono::steady_clock::now;
};

// Text for the output, such as help, then the status the command ends with; a
// failure to write it ends the command with WriteFailure instead.
ExitStatus PrintOutput(const CommandStreams& streams, std::string_view text, ExitStatus status);

ExitStatus RunReportCommand(const ReportCommand& command, char decimalSeparator, const CommandStreams& streams);
ExitStatus RunSweepCommand(const SweepCommand& command, char decimalSeparator, const CommandStreams& streams);
ExitStatus RunBatchCommand(const BatchCommand& command, const CommandStreams& streams);
ExitStatus RunSolveCommand(const SolveCommand& command, char decimalSeparator, const CommandStreams& streams);
ExitStatus RunLimitsCommand(const LimitsCommand& command, char decimalSeparator, const CommandStreams& streams);
ExitStatus RunSensitivityCommand(const SensitivityCommand& command, char decimalSeparator, const CommandStreams& streams);
ExitStatus RunMapCommand(const MapCommand& command, char decimalSeparator, const CommandStreams& streams);
ExitStatus RunUncertaintyCommand(const UncertaintyCommand& command, char decimalSeparator,
                                 const CommandStreams& streams);

// The command's own function above; a run it cancelled ends it with
// Interrupted and one line on err.
ExitStatus RunCommand(const Command& command, char decimalSeparator, const CommandStreams& streams);

} // namespace feedzone::cli
