// The cost of a whole calculation run against the bare file operations it cannot
// avoid: one create-truncate write close and five append open-write-close cycles.
#include "run/calculation_run.h"
#include "run/report_text.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using feedzone::OperatingParameters;

constexpr OperatingParameters kDefaultParameters{6.5, 1.4, 8.0, 6.5, 0.65, 52.0, 1000.0, 0.25, 0.75, 0.25};
constexpr std::array<double, 4> kDefaultOutputs{95.514, 102.147, 100.059, 97.919};

class BenchFolder {
public:
    BenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "feedzone-bench-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        m_path = buffer.data();
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::string File(const char* name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

class SilentFrontEnd : public feedzone::RunFrontEnd {
public:
    explicit SilentFrontEnd(std::string reportFileName)
        : m_reportFileName(std::move(reportFileName)), m_texts(feedzone::DefaultParameterTexts())
    {
    }
    std::string GetReportFileName() override { return m_reportFileName; }
    feedzone::ParameterTexts GetParameterTexts() override { return m_texts; }
    void ShowMessage(std::string_view) override {}
    void ShowCompletionDialog() override {}
    void RefreshFileList() override {}

private:
    std::string m_reportFileName;
    feedzone::ParameterTexts m_texts;
};

void BM_CalculationRun(benchmark::State& state)
{
    const BenchFolder folder;
    SilentFrontEnd frontEnd(folder.File("result.txt"));
    for (auto _ : state) {
        feedzone::CalculationRun(frontEnd, '.');
    }
}
BENCHMARK(BM_CalculationRun);

void WriteAndClose(int descriptor, const std::string& bytes)
{
    if (descriptor < 0 || ::write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::close(descriptor) != 0) {
        throw std::runtime_error("report file operation failed");
    }
}

void BM_ReportFilesFloor(benchmark::State& state)
{
    const BenchFolder folder;
    const std::string fileName = folder.File("result.txt");
    const std::string header = feedzone::ReportHeaderText(kDefaultParameters, '.');
    std::array<std::string, 5> appended;
    for (std::size_t index = 0; index < kDefaultOutputs.size(); ++index) {
        appended[index] = feedzone::ReportCaseLineText(static_cast<int>(index + 1), kDefaultOutputs[index], '.');
    }
    appended.back() = feedzone::ReportNoteBlockText();

    for (auto _ : state) {
        WriteAndClose(::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666), header);
        for (const std::string& bytes : appended) {
            WriteAndClose(::open(fileName.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC), bytes);
        }
    }
}
BENCHMARK(BM_ReportFilesFloor);

} // namespace
