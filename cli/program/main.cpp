// feedzone-cli: the calculation from the command line, for scripts and spreadsheets.
#include "cli/program/command_line.h"
#include "cli/program/commands.h"
#include "cli/program/interruption.h"
#include "cli/program/program_edge.h"
#include "cli/program/system_decimal_separator.h"

#include <unistd.h>

#include <csignal>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    // A report or CSV file that outgrows the file-size limit must end with the
    // write's error and its exit status, not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const feedzone::cli::Interruption interruption;
    const feedzone::cli::ExitStatus status = feedzone::cli::RunAtTheEdge(
        [argc, argv, &interruption] {
            std::ostringstream help;
            const feedzone::cli::ParsedCommandLine parsed =
                feedzone::cli::ParseCommandLine(argc, argv, help, std::cerr);
            if (!parsed.command) {
                return feedzone::cli::PrintOutput({}, help.str(), parsed.exitStatus);
            }
            const feedzone::cli::CommandStreams streams{
                .cancel = &interruption.Token(), .errIsTerminal = ::isatty(STDERR_FILENO) == 1};
            return feedzone::cli::RunCommand(*parsed.command, feedzone::cli::SystemDecimalSeparator(), streams);
        },
        std::cerr);
    // A signal that came while nothing could stop still ends the program as signalled.
    return feedzone::cli::ToInt(interruption.Status().value_or(status));
}
