// feedzone-cli: the calculation from the command line, for scripts and spreadsheets.
#include "cli/program/command_line.h"
#include "cli/program/commands.h"
#include "cli/program/program_edge.h"
#include "cli/program/system_decimal_separator.h"

#include <csignal>
#include <iostream>
#include <sstream>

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
            return feedzone::cli::RunCommand(*parsed.command, feedzone::cli::SystemDecimalSeparator(), {});
        },
        std::cerr));
}
