/*
 * Starts feedzone-cli as a child process with fork and execve and gathers its exit status and the
 * two files that catch its output. The constructor forks at once; the child, in StartProgram,
 * enters the options' folder, redirects its streams, applies the limits and then the user switch,
 * and execs with only LC_ALL and PATH set. Wait reaps the child, reads and unlinks the output
 * files and sets m_child to -1, after which Signal, the destructor and a further Wait leave the
 * process alone.
 */
#include "tests/cli/program_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace feedzone::cli::test {

namespace {

// The user and group ids the child takes when asNobody is set.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// The whole file as bytes; a file that does not open gives an empty string.
std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// In the child: never returns.
[[noreturn]] void StartProgram(std::string program, const std::vector<std::string>& arguments,
                               const ProgramOptions& options, const std::string& outPath, const std::string& errPath)
{
    // Status 126 marks any setup failure in the child and 127 a failed execve; _exit leaves the
    // parent's exit handlers and the stream buffers copied by fork alone.
    if (::chdir(options.folder.c_str()) != 0) {
        ::_exit(126);
    }
    // With standardOutput, output appends to that file, which must already exist as there is no
    // O_CREAT, and the out file is never made, so out reads empty.
    const int out = options.standardOutput ? ::open(options.standardOutput->c_str(), O_WRONLY | O_APPEND)
                                           : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) {
        ::_exit(126);
    }
    if (options.standardInput) {
        const int in = ::open(options.standardInput->c_str(), O_RDONLY);
        if (in < 0 || ::dup2(in, STDIN_FILENO) < 0) {
            ::_exit(126);
        }
    }
    if (options.fileSizeLimit) {
        // execve keeps a signal that is ignored ignored, so SIGXFSZ is reset to its default before
        // the limit applies.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(126);
        }
    }
    if (options.memoryLimit) {
        const rlimit limit{*options.memoryLimit, *options.memoryLimit};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) {
            ::_exit(126);
        }
    }
    // Groups first, then group, then user: once setuid gives up root, setgroups and setgid are no
    // longer allowed.
    if (options.asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0)) {
        ::_exit(126);
    }
    std::vector<char*> argv;
    argv.push_back(program.data());
    // execve takes non-const char pointers, so the arguments are copied into strings whose buffers
    // argv points into; they live until execve.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::string localeSetting = "LC_ALL=" + options.locale;
    std::string path = "PATH=/usr/bin:/bin";
    // Only these two variables reach the program, so its locale comes from options.locale alone.
    std::vector<char*> environment{localeSetting.data(), path.data(), nullptr};
    ::execve(program.c_str(), argv.data(), environment.data());
    ::_exit(127);
}

} // namespace

RunningProgram::RunningProgram(const std::vector<std::string>& arguments, const ProgramOptions& options)
    : m_options(options), m_program(FEEDZONE_CLI_PROGRAM), m_outPath(options.folder + "/.program-out"),
      m_errPath(options.folder + "/.program-err")
{
    // Another user may not reach the build tree: that user runs a copy.
    if (options.asNobody) {
        const std::string copy = options.folder + "/.program";
        // Overwrites a copy left in the folder by an earlier run.
        std::filesystem::copy_file(m_program, copy, std::filesystem::copy_options::overwrite_existing);
        m_program = copy;
    }
    // In the parent the child's pid, or -1 when fork fails, is kept as m_child.
    const pid_t child = ::fork();
    if (child == 0) {
        StartProgram(m_program, arguments, options, m_outPath, m_errPath);
    }
    m_child = child;
}

RunningProgram::~RunningProgram()
{
    // A child not yet waited for is killed and reaped, and its output files removed, so neither
    // outlives the object.
    if (m_child > 0) {
        ::kill(m_child, SIGKILL);
        Wait();
    }
}

void RunningProgram::Signal(int signal) const
{
    if (m_child > 0) {
        ::kill(m_child, signal);
    }
}

ProgramResult RunningProgram::Wait()
{
    ProgramResult result;
    int status = 0;
    // exitStatus stays -1 unless the child exited normally; a killed child leaves it so.
    if (m_child > 0 && ::waitpid(m_child, &status, 0) == m_child && WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    }
    m_child = -1;
    result.out = ReadWhole(m_outPath);
    result.err = ReadWhole(m_errPath);
    ::unlink(m_outPath.c_str());
    ::unlink(m_errPath.c_str());
    // The copy made for asNobody goes with the output files.
    if (m_options.asNobody) {
        ::unlink(m_program.c_str());
    }
    return result;
}

ProgramResult RunningProgram::Wait(std::chrono::seconds bound)
{
    // Polls once a millisecond without blocking until the bound has passed.
    const auto end = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (m_child > 0 && std::chrono::steady_clock::now() < end) {
        if (::waitpid(m_child, &status, WNOHANG) == m_child) {
            // The child is already reaped, so m_child is cleared first and the blocking Wait only
            // reads the files; the status comes from this waitpid.
            m_child = -1;
            ProgramResult result = Wait();
            result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Past the bound the child is killed; the blocking Wait reaps it and reports -1, as it did not
    // exit normally.
    Signal(SIGKILL);
    return Wait();
}

ProgramResult RunProgram(const std::vector<std::string>& arguments, const ProgramOptions& options)
{
    // Wait blocks until the child ends, before the temporary's destructor runs.
    return RunningProgram(arguments, options).Wait();
}

} // namespace feedzone::cli::test
