/*
 * Checks RunAtTheEdge, which runs a command and writes any ending line to the stream it is given:
 * bad_alloc and length_error both end in NotEnoughMemory with a fixed line, a system_error ends in
 * UnexpectedFault with its own text, and a status the command returns passes through with nothing
 * written.
 */
#include "cli/program/program_edge.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace feedzone::cli {
namespace {

// Whatever a command throws, the program ends with a documented status and one line.
TEST(ProgramEdge, FaultsThatEscapeACommandEndInAStatusAndOneLine)
{
    struct Case {
        std::function<ExitStatus()> command;
        ExitStatus status;
        std::string message;
    };
    const std::vector<Case> cases{
        {[]() -> ExitStatus { throw std::bad_alloc(); }, ExitStatus::NotEnoughMemory,
         "feedzone-cli: not enough memory\n"},
        {[]() -> ExitStatus { throw std::length_error("vector::reserve"); },
         ExitStatus::NotEnoughMemory, "feedzone-cli: not enough memory\n"},
        {[]() -> ExitStatus { throw std::system_error(std::make_error_code(std::errc::io_error), "flush"); },
         ExitStatus::UnexpectedFault, "feedzone-cli: unexpected fault: flush: Input/output error\n"},
        {[] { return ExitStatus::SomeRowsNotOk; }, ExitStatus::SomeRowsNotOk, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::ostringstream err;
        // The stream is passed in, so each case's line is compared exactly, line feed included.
        EXPECT_EQ(RunAtTheEdge(c.command, err), c.status);
        EXPECT_EQ(err.str(), c.message);
    }
}

} // namespace
} // namespace feedzone::cli
