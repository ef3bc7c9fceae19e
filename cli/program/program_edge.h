// The edge of the program: a command runs here, and a fault that nothing else
// caught ends it with a one-line message and a documented exit status.
#pragma once

#include "cli/program/exit_status.h"

#include <functional>
#include <ostream>

namespace feedzone::cli {

// Runs the command; memory that runs out ends it with NotEnoughMemory, any other
// standard exception with UnexpectedFault, either with one line on err.
ExitStatus RunAtTheEdge(const std::function<ExitStatus()>& command, std::ostream& err);

} // namespace feedzone::cli
