/*
 * Builds the fault's message as "input/output error " followed by the error number in decimal, and
 * keeps the number for ErrorNumber.
 */
#include "run/io_fault.h"

#include <array>
#include <charconv>
#include <string>

namespace feedzone {

namespace {

std::string Diagnostic(int errorNumber)
{
    std::array<char, 16> digits{};
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), errorNumber).ptr;
    return "input/output error " + std::string(digits.data(), end);
}

} // namespace

IoFault::IoFault(int errorNumber) : Fault(Diagnostic(errorNumber)), m_errorNumber(errorNumber) {}

} // namespace feedzone
