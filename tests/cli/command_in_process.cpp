/*
 * Runs a feedzone-cli command inside the test process. It builds argv with the program name first
 * and parses it into in-memory streams. If a command comes out, it runs with '.' as the decimal
 * separator, writing to the given FILE or to a temporary file that is then read back. Messages
 * from both parsing and running are returned in err.
 */
#include "tests/cli/command_in_process.h"

#include "cli/program/command_line.h"
#include "cli/program/commands.h"

#include <memory>
#include <sstream>

namespace feedzone::test {

namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Rewinds first, because the command leaves the position at the end of what it wrote.
std::string ReadAll(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, read);
    }
    return text;
}

} // namespace

CommandResult RunInProcess(const std::vector<std::string>& arguments, std::FILE* out, const RunSteering& steering)
{
    std::vector<const char*> argv{"feedzone-cli"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    std::ostringstream help;
    std::ostringstream err;
    const cli::ParsedCommandLine parsed = cli::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), help, err);
    // If no command is parsed, the parser's status stands; the help text is not returned.
    CommandResult result{parsed.exitStatus, {}, {}};
    if (parsed.command) {
        const std::unique_ptr<std::FILE, CloseFile> temporary(std::tmpfile());
        const cli::CommandStreams streams{out != nullptr ? out : temporary.get(), err, steering.cancel,
                                          steering.terminal, steering.clock};
        result.status = cli::RunCommand(*parsed.command, '.', streams);
        if (out == nullptr) {
            result.out = ReadAll(temporary.get());
        }
    }
    result.err = err.str();
    return result;
}

} // namespace feedzone::test
