// Runs the built feedzone-cli as a user's shell would: in a folder of its own,
// under a chosen locale, with its output streams caught in files.
#pragma once

#include <chrono>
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

// The program started and running on its own until Wait(); one not waited for
// is killed when this ends.
class RunningProgram {
public:
    RunningProgram(const std::vector<std::string>& arguments, const ProgramOptions& options);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    void Signal(int signal) const;
    ProgramResult Wait();
    // Waits as Wait() does, but kills a program still running after the
    // bound, which then did not exit normally (exit status -1).
    ProgramResult Wait(std::chrono::seconds bound);

private:
    ProgramOptions m_options;
    std::string m_program;
    std::string m_outPath;
    std::string m_errPath;
    int m_child = -1;
};

} // namespace feedzone::cli::test
