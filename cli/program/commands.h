// The four commands of feedzone-cli, from parsed arguments to exit status;
// messages go to standard error as one line each.
#pragma once

#include "cli/program/command_line.h"
#include "cli/program/exit_status.h"

#include <string_view>

namespace feedzone::cli {

// Text for standard output, such as help, then the status the command ends
// with; a failure to write it ends the program with WriteFailure instead.
ExitStatus PrintOutput(std::string_view text, ExitStatus status);

ExitStatus RunReportCommand(const ReportCommand& command, char decimalSeparator);
ExitStatus RunSweepCommand(const SweepCommand& command, char decimalSeparator);
ExitStatus RunBatchCommand(const BatchCommand& command);
ExitStatus RunSolveCommand(const SolveCommand& command, char decimalSeparator);
ExitStatus RunLimitsCommand(const LimitsCommand& command, char decimalSeparator);

} // namespace feedzone::cli
