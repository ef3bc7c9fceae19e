// Whole-run harness: ten fuzzed parameter texts and a fuzzed report name go through
// CalculationRun with an in-memory front end, inside a folder the harness owns.
// The ending (messages, completion dialog, file-list refresh, fault) must be the
// one that the reading rule and the model predict for these inputs, and afterwards
// the folder must differ from its fixture only in the report file, which holds
// exactly the stages written before the run ended.
//
// Input, read with FuzzedDataProvider: the last byte chooses the separator (","
// for a comma), the one before it a folder part for the name, modulo 4: "",
// "sub/", "nosuch/", "old.txt/";
// from the front, eleven strings each ended by a backslash and one more byte: the
// ten parameter texts and the name, in which "/" is replaced by "_" so that no
// name reaches outside the folder.
#include "fuzz/fuzz_check.h"
#include "fuzz/plain_decimal_reader.h"
#include "model/arithmetic_fault.h"
#include "model/operating_parameters.h"
#include "report_file/report_writer.h"
#include "run/calculation_run.h"
#include "run/evaluation.h"
#include "run/io_fault.h"
#include "run/report_text.h"
#include "tests/support/front_ends.h"
#include "tests/support/temp_folder.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using feedzone::fuzz::FuzzCheck;
using feedzone::fuzz::QuotedBytes;

constexpr std::array<std::string_view, 4> kFolderParts{"", "sub/", "nosuch/", "old.txt/"};
constexpr std::string_view kOldFileName = "old.txt";
constexpr std::string_view kOldFileBytes = "an earlier file\r\n";

fs::path g_folder;
fs::path g_startFolder;

// Each folder entry as its kind and, for a file, its bytes.
using FolderImage = std::map<std::string, std::string>;

FolderImage Snapshot()
{
    FolderImage image;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(g_folder)) {
        const std::string name = fs::relative(entry.path(), g_folder).native();
        if (entry.is_directory()) {
            image[name] = "folder";
        } else if (entry.is_regular_file()) {
            image[name] = "file " + feedzone::test::ReadFileBytes(entry.path());
        } else {
            image[name] = "other";
        }
    }
    return image;
}

FolderImage Fixture()
{
    return {{"sub", "folder"}, {std::string(kOldFileName), "file " + std::string(kOldFileBytes)}};
}

// Puts the folder back to its fixture, touching only what a run changed.
void LayFixture()
{
    for (const fs::directory_entry& entry : fs::directory_iterator(g_folder)) {
        const std::string name = entry.path().filename().native();
        if (name == "sub" && entry.is_directory() && !entry.is_symlink()) {
            for (const fs::directory_entry& inner : fs::directory_iterator(entry.path())) {
                fs::remove_all(inner.path());
            }
        } else if (!(name == kOldFileName && entry.is_regular_file() && feedzone::test::ReadFileBytes(entry.path()) == kOldFileBytes)) {
            fs::remove_all(entry.path());
        }
    }
    fs::create_directory(g_folder / "sub");
    if (!fs::exists(g_folder / kOldFileName)) {
        feedzone::test::WriteFileBytes(g_folder / kOldFileName, kOldFileBytes);
    }
}

std::string DescribeImage(const FolderImage& image)
{
    std::string text;
    for (const auto& [name, content] : image) {
        text += "\n  " + QuotedBytes(name) + ": " + QuotedBytes(content);
    }
    return text;
}

// What the run must do with these inputs.
struct Expectation {
    std::vector<std::string> events;
    std::optional<std::string> fault; // the kind of the arithmetic fault that ends the run
    FolderImage folder = Fixture();
    std::string completeReport;
};

bool NameOpens(std::string_view folderPart, std::string_view name)
{
    if (folderPart == "nosuch/" || folderPart == "old.txt/") {
        return false;
    }
    const std::string_view last = name.substr(folderPart.size());
    return !last.empty() && last.find('\0') == std::string_view::npos && last != "." && last != ".." &&
           !(folderPart.empty() && last == "sub");
}

std::optional<feedzone::OperatingParameters> PlainParameters(const feedzone::ParameterTexts& texts, char separator)
{
    std::array<double, feedzone::kParameterCount> values{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::optional<double> value = feedzone::fuzz::PlainReadDecimalNumber(texts[i], separator);
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    return feedzone::OperatingParameters{values[0], values[1], values[2], values[3], values[4],
                                         values[5], values[6], values[7], values[8], values[9]};
}

// Follows the stages of a run that got past the header, with the model's evaluation.
void ExpectCalculation(const feedzone::OperatingParameters& params, char separator, const std::string& reportName,
                       Expectation& expectation)
{
    const feedzone::Evaluation evaluation = feedzone::EvaluateParameterSet(params);
    const feedzone::ModelEnding& ending = evaluation.ending;
    if (ending.kind == feedzone::ModelEndingKind::Case1Negative) {
        expectation.events = {feedzone::test::MessageEvent(feedzone::kPressureRatioTooHighMessage), "refresh"};
        expectation.folder.erase(reportName);
        return;
    }
    const std::size_t linesWritten = ending.kind == feedzone::ModelEndingKind::Ok
                                         ? evaluation.cases.size()
                                         : static_cast<std::size_t>(std::max(ending.stage - 1, 0));
    std::string report = feedzone::ReportHeaderText(params, separator);
    for (std::size_t i = 0; i < linesWritten; ++i) {
        report += feedzone::ReportCaseLineText(static_cast<int>(i) + 1, evaluation.cases[i].result.Q, separator);
    }
    if (ending.kind == feedzone::ModelEndingKind::Fault) {
        expectation.fault = std::string(feedzone::ArithmeticFaultKindName(ending.faultKind));
        expectation.folder[reportName] = "file " + report;
        return;
    }
    report += feedzone::ReportNoteBlockText();
    expectation.events = {"dialog", "refresh"};
    expectation.folder[reportName] = "file " + report;
    expectation.completeReport = report;
}

Expectation Expect(const feedzone::ParameterTexts& texts, char separator, std::string_view folderPart,
                   const std::string& reportName)
{
    Expectation expectation;
    const std::optional<feedzone::OperatingParameters> params = PlainParameters(texts, separator);
    if (!params) {
        expectation.events = {feedzone::test::MessageEvent(feedzone::kInputNotProperMessage)};
        return expectation;
    }
    if (!NameOpens(folderPart, reportName)) {
        expectation.events = {feedzone::test::MessageEvent(feedzone::kFileCannotOpenMessage)};
        return expectation;
    }
    ExpectCalculation(*params, separator, reportName, expectation);
    return expectation;
}

// Every value line of a report ends in a number text made only of digits, "-",
// "E" and the separator: never "nan", "inf" or anything else.
void CheckReportNumbers(const FolderImage& folder, char separator)
{
    for (const auto& entry : folder) {
        const std::string& content = entry.second;
        if (!content.starts_with("file ")) {
            continue;
        }
        std::size_t lineStart = 5;
        for (std::size_t lineEnd = content.find("\r\n", lineStart); lineEnd != std::string::npos;
             lineStart = lineEnd + 2, lineEnd = content.find("\r\n", lineStart)) {
            const std::string_view line(content.data() + lineStart, lineEnd - lineStart);
            const std::size_t equals = line.find("=  ");
            if (equals == std::string_view::npos) {
                continue;
            }
            const std::string_view number = line.substr(equals + 3);
            FuzzCheck(!number.empty() && number.find_first_not_of(std::string("0123456789-E") + separator) ==
                                             std::string_view::npos,
                      [&] { return "report line with a malformed number: " + QuotedBytes(line); });
        }
    }
}

void CheckNameCut(const std::string& name, const std::string& reportName)
{
    FuzzCheck(name.compare(0, reportName.size(), reportName) == 0 &&
                  reportName.size() <= feedzone::kMaxReportFileNameBytes &&
                  (name.size() <= feedzone::kMaxReportFileNameBytes ? reportName == name
                                                                    : reportName.size() + 3 >= feedzone::kMaxReportFileNameBytes),
              [&] { return "CutReportFileName(" + QuotedBytes(name) + ") gave " + QuotedBytes(reportName); });
}

std::string Describe(const feedzone::ParameterTexts& texts, char separator, const std::string& name)
{
    std::string text = "separator '" + std::string(1, separator) + "', name " + QuotedBytes(name) + ", texts";
    for (const std::string& parameterText : texts) {
        text += ' ' + QuotedBytes(parameterText);
    }
    return text;
}

std::string JoinEvents(const std::vector<std::string>& events)
{
    std::string text;
    for (const std::string& event : events) {
        text += " [" + event + "]";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_startFolder = fs::current_path();
    // A memory file system where there is one: a run creates and removes files.
    const fs::path parent = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    static const feedzone::test::TempFolder folder("feedzone-run-fuzz-", parent);
    g_folder = folder.Path();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const char separator = provider.ConsumeIntegral<std::uint8_t>() == ',' ? ',' : '.';
    const std::string_view folderPart = kFolderParts[provider.ConsumeIntegralInRange<std::size_t>(0, 3)];
    feedzone::ParameterTexts texts;
    for (std::string& text : texts) {
        text = provider.ConsumeRandomLengthString();
    }
    std::string lastPart = provider.ConsumeRandomLengthString();
    std::replace(lastPart.begin(), lastPart.end(), '/', '_');
    const std::string name = std::string(folderPart) + lastPart;

    const std::string reportName = feedzone::CutReportFileName(name);
    CheckNameCut(name, reportName);
    const Expectation expected = Expect(texts, separator, folderPart, reportName);

    LayFixture();
    fs::current_path(g_folder);
    feedzone::test::RecordingFrontEnd frontEnd(name, texts);
    std::string reportAtDialog;
    frontEnd.m_onEvent = [&](const std::string& event) {
        if (event == "dialog") {
            reportAtDialog = feedzone::test::ReadFileBytes(g_folder / reportName);
        }
    };
    std::optional<std::string> fault;
    try {
        const feedzone::RunOutcome outcome = feedzone::CalculationRun(frontEnd, separator);
        if (outcome.ending == feedzone::RunEnding::ArithmeticFault) {
            fault = std::string(feedzone::ArithmeticFaultKindName(outcome.evaluation->ending.faultKind));
        } else if (outcome.ending == feedzone::RunEnding::WriteFailure) {
            feedzone::fuzz::FuzzFailure(Describe(texts, separator, name) + ": write failure, error number " +
                                        std::to_string(outcome.writeErrorNumber));
        }
    } catch (const std::exception& other) {
        feedzone::fuzz::FuzzFailure(Describe(texts, separator, name) + ": unexpected exception " + other.what());
    }
    fs::current_path(g_startFolder);

    const auto account = [&](std::string_view what) {
        return [&, what] { return Describe(texts, separator, name) + ": " + std::string(what); };
    };
    FuzzCheck(frontEnd.m_events == expected.events, [&] {
        return account("wrong ending")() + "; got" + JoinEvents(frontEnd.m_events) + ", expected" +
               JoinEvents(expected.events);
    });
    FuzzCheck(fault == expected.fault, [&] {
        return account("wrong fault")() + "; got " + fault.value_or("none") + ", expected " +
               expected.fault.value_or("none");
    });
    FuzzCheck(expected.completeReport.empty() || reportAtDialog == expected.completeReport,
              account("report not complete when the completion dialog showed"));
    const FolderImage after = Snapshot();
    CheckReportNumbers(after, separator);
    FuzzCheck(after == expected.folder, [&] {
        return account("folder afterwards")() + DescribeImage(after) + "\nexpected" + DescribeImage(expected.folder);
    });
    return 0;
}
