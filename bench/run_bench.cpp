// The cost of a whole calculation run against the bare file operations it cannot
// avoid: one create-truncate write close and five append open-write-close cycles.
#include "model/parameter_table.h"
#include "report_file/report_writer.h"
#include "run/calculation_run.h"
#include "run/report_text.h"
#include "tests/support/front_ends.h"
#include "tests/support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

using feedzone::kDefaultParameters;

// The four case outputs that become the appended case lines; index 0 is case 1, and so on.
constexpr std::array<double, 4> kDefaultOutputs{95.514, 102.147, 100.059, 97.919};

// Times one whole CalculationRun through a fixed front end. The temporary folder lives across all
// iterations, so each run overwrites the same report file.
void BM_CalculationRun(benchmark::State& state)
{
    const feedzone::test::TempFolder folder("feedzone-bench-");
    feedzone::test::FixedFrontEnd frontEnd(folder.File("result.txt"));
    for (auto _ : state) {
        feedzone::CalculationRun(frontEnd, '.');
    }
}
BENCHMARK(BM_CalculationRun);

// The || chain stops at the first failure: a negative descriptor from open, a short write, or a
// failed close each throw. Close runs only after a full write.
void WriteAndClose(int descriptor, const std::string& bytes)
{
    if (descriptor < 0 || ::write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::close(descriptor) != 0) {
        throw std::runtime_error("report file operation failed");
    }
}

void BM_ReportFilesFloor(benchmark::State& state)
{
    const feedzone::test::TempFolder folder("feedzone-bench-");
    const std::string fileName = folder.File("result.txt");
    const std::string header = feedzone::ReportHeaderText(kDefaultParameters, '.');
    // Five slots: the loop fills indices 0 to 3 with case lines, then index 4 takes the note
    // block. With the header, that makes six opens per iteration.
    std::array<std::string, 5> appended;
    for (std::size_t index = 0; index < kDefaultOutputs.size(); ++index) {
        appended[index] = feedzone::ReportCaseLineText(static_cast<int>(index + 1), kDefaultOutputs[index], '.');
    }
    appended.back() = feedzone::ReportNoteBlockText();

    for (auto _ : state) {
        // The header open truncates, so every iteration starts from an empty file before the five
        // appends.
        WriteAndClose(::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666), header);
        for (const std::string& bytes : appended) {
            WriteAndClose(::open(fileName.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC), bytes);
        }
    }
}
BENCHMARK(BM_ReportFilesFloor);

} // namespace
