// Runs the built feedzone-cli as a user's shell would: in a folder of its own,
// under a chosen locale, with its output streams caught in files.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace feedzone::cli::test {

struct ProgramOptions {
    std::string folder;
    std::string locale = "C.UTF-8";
    std::optional<unsigned long> fileSizeLimit{}; // bytes; larger writes fail with EFBIG
    std::optional<unsigned long> memoryLimit{};   // bytes of address space; beyond it allocations fail
    bool asNobody = false; // run as user nobody (needs root): a copy of the program in folder runs
    std::optional<std::string> standardInput{};  // a file read as standard input
    std::optional<std::string> standardOutput{}; // a file standard output appends to; out stays empty
};

struct ProgramResult {
    int exitStatus = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Whether the program can run under an address-space limit: a program built with
// AddressSanitizer reserves its shadow memory beyond any such limit.
constexpr bool AddressSpaceCanBeLimited()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

ProgramResult RunProgram(const std::vector<std::string>& arguments, const ProgramOptions& options);

} // namespace feedzone::cli::test
