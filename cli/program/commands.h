// The four commands of feedzone-cli, from parsed arguments to exit status;
// messages go to standard error as one line each.
#pragma once

#include "cli/program/command_line.h"
#include "cli/program/exit_status.h"

namespace feedzone::cli {

ExitStatus RunReportCommand(const ReportCommand& command, char decimalSeparator);
ExitStatus RunSweepCommand(const SweepCommand& command, char decimalSeparator);
ExitStatus RunBatchCommand(const BatchCommand& command);
ExitStatus RunSolveCommand(const SolveCommand& command, char decimalSeparator);
ExitStatus RunLimitsCommand(const LimitsCommand& command, char decimalSeparator);

} // namespace feedzone::cli
