// feedzone-cli: the calculation from the command line, for scripts and spreadsheets.
#include "cli/program/command_line.h"
#include "cli/program/commands.h"
#include "cli/program/program_edge.h"
#include "cli/program/system_decimal_separator.h"

#include <csignal>
#include <iostream>
#include <sstream>
#include <variant>

namespace {

struct CommandRunner {
    char decimalSeparator;
    feedzone::cli::CommandStreams streams;

    feedzone::cli::ExitStatus operator()(const feedzone::cli::ReportCommand& command) const
    {
        return feedzone::cli::RunReportCommand(command, decimalSeparator, streams);
    }
    feedzone::cli::ExitStatus operator()(const feedzone::cli::SweepCommand& command) const
    {
        return feedzone::cli::RunSweepCommand(command, decimalSeparator, streams);
    }
    feedzone::cli::ExitStatus operator()(const feedzone::cli::BatchCommand& command) const
    {
        return feedzone::cli::RunBatchCommand(command, streams);
    }
    feedzone::cli::ExitStatus operator()(const feedzone::cli::SolveCommand& command) const
    {
        return feedzone::cli::RunSolveCommand(command, decimalSeparator, streams);
    }
    feedzone::cli::ExitStatus operator()(const feedzone::cli::LimitsCommand& command) const
    {
        return feedzone::cli::RunLimitsCommand(command, decimalSeparator, streams);
    }
    feedzone::cli::ExitStatus operator()(const feedzone::cli::UncertaintyCommand& command) const
    {
        return feedzone::cli::RunUncertaintyCommand(command, decimalSeparator, streams);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // A report or CSV file that outgrows the file-size limit must end with the
    // write's error and its exit status, not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
    return feedzone::cli::ToInt(feedzone::cli::RunAtTheEdge(
        [argc, argv] {
            std::ostringstream help;
            const feedzone::cli::ParsedCommandLine parsed =
                feedzone::cli::ParseCommandLine(argc, argv, help, std::cerr);
            if (!parsed.command) {
                return feedzone::cli::PrintOutput({}, help.str(), parsed.exitStatus);
            }
            const CommandRunner runner{feedzone::cli::SystemDecimalSeparator(), {}};
            return std::visit(runner, *parsed.command);
        },
        std::cerr));
}
