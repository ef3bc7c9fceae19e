// Runs one calculation run through a console front end and prints, one line each,
// what the user would see: "message: TEXT", "dialog", "refresh", "fault: TEXT"
// (the fault box text). The fault-injection scripts compare these lines and the
// folder afterwards.
//
//   run_report_probe [--comma] [--fill-open-files] NAME [TEXT...]
//
// NAME is the report file name as typed; ten TEXTs replace the default parameter
// texts. --fill-open-files uses up every free file descriptor before the run and
// frees them after it. Exit status: 0 when the run returned, 3 when a fault left
// it, 2 on misuse.
#include "messages/fault_text.h"
#include "model/fault.h"
#include "model/operating_parameters.h"
#include "report_file/report_writer.h"
#include "run/calculation_run.h"
#include "tests/support/front_ends.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void PrintLine(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

struct Options {
    char separator = '.';
    bool fillOpenFiles = false;
    std::string name;
    feedzone::ParameterTexts texts;
};

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    options.texts = feedzone::DefaultParameterTexts();
    int at = 1;
    for (; at < argc && std::string_view(argv[at]).starts_with("--"); ++at) {
        const std::string_view option = argv[at];
        if (option == "--comma") {
            options.separator = ',';
        } else if (option == "--fill-open-files") {
            options.fillOpenFiles = true;
        } else {
            return std::nullopt;
        }
    }
    const int rest = argc - at;
    if (rest != 1 && rest != 1 + static_cast<int>(feedzone::kParameterCount)) {
        return std::nullopt;
    }
    options.name = argv[at];
    for (int i = 1; i < rest; ++i) {
        options.texts[static_cast<std::size_t>(i - 1)] = argv[at + i];
    }
    return options;
}

// Opens /dev/null until the process has no descriptor left; false if something
// other than the descriptor limit stopped it.
bool FillOpenFiles(std::vector<int>& descriptors)
{
    for (;;) {
        const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            return errno == EMFILE;
        }
        descriptors.push_back(descriptor);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::fputs("usage: run_report_probe [--comma] [--fill-open-files] NAME [TEXT x10]\n",
                   stderr);
        return 2;
    }

    feedzone::test::RecordingFrontEnd frontEnd(options->name, options->texts);
    frontEnd.m_onEvent = [](const std::string& event) { PrintLine(event); };
    if (options->fillOpenFiles) {
        // The undefined-behaviour sanitizer checks an object's dynamic type at the
        // first virtual call from each place and needs free descriptors to do so.
        // A run with an empty name, through a front end of the same type as the
        // real one, reaches the run's calls on it and touches nothing on disk; it
        // goes before the descriptors are used up.
        feedzone::test::RecordingFrontEnd silent(std::string(), options->texts);
        feedzone::CalculationRun(silent, options->separator);
    }

    std::vector<int> filler;
    if (options->fillOpenFiles && !FillOpenFiles(filler)) {
        std::fputs("could not use up the file descriptors\n", stderr);
        return 2;
    }
    std::optional<std::string> faultText;
    try {
        if (const auto fault = feedzone::RunFaultMessage(feedzone::CalculationRun(frontEnd, options->separator))) {
            faultText = feedzone::FaultBoxText(*fault);
        }
    } catch (const feedzone::Fault& fault) {
        faultText = feedzone::FaultBoxText(fault);
    }
    for (const int descriptor : filler) {
        ::close(descriptor);
    }
    if (faultText) {
        PrintLine("fault: " + *faultText);
    }
    return faultText ? 3 : 0;
}
