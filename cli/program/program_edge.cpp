/*
 * Wraps a command in one try block, so that a standard exception it lets escape becomes an exit
 * status and a message line.
 */
#include "cli/program/program_edge.h"

#include "cli/program/command_line.h"

#include <exception>
#include <new>
#include <stdexcept>

namespace feedzone::cli {

ExitStatus RunAtTheEdge(const std::function<ExitStatus()>& command, std::ostream& err)
{
    try {
        return command();
    } catch (const std::bad_alloc&) {
        err << kProgramName << ": not enough memory\n";
        return ExitStatus::NotEnoughMemory;
    } catch (const std::length_error&) {
        err << kProgramName << ": not enough memory\n";
        return ExitStatus::NotEnoughMemory;
    } catch (const std::exception& fault) {
        err << kProgramName << ": unexpected fault: " << fault.what() << '\n';
        return ExitStatus::UnexpectedFault;
    }
}

} // namespace feedzone::cli
