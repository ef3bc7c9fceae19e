// The commands of feedzone-cli, from parsed arguments to exit status, each
// writing to the streams it is given: results to the output (where no file is
// named), messages to the message stream as one line each.
#pragma once

#include "cli/program/command_line.h"
#include "cli/program/exit_status.h"

#include <cstdio>
#include <iostream>
#include <string_view>

namespace feedzone::cli {

struct CommandStreams {
    std::FILE* out = stdout;
    std::ostream& err = std::cerr;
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

// The command's own function above.
ExitStatus RunCommand(const Command& command, char decimalSeparator, const CommandStreams& streams);

} // namespace feedzone::cli
