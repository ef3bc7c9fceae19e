// feedzone-cli uncertainty run in-process: the JSON object and its counts, the
// CSV of every sample against the statistics, the same numbers for the same
// seed in either locale's separator, and the refusals with their words.
#include "output/csv.h"
#include "cli/program/command_line.h"
#include "cli/program/commands.h"
#include "model/double_chars.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace feedzone::cli {
namespace {

// Deleter that lets a unique_ptr close the temporary output file. std::tmpfile's file is removed
// when closed.
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// What a command leaves behind: its exit status, everything written to standard output and
// everything written to standard error.
struct CommandResult {
    ExitStatus status = ExitStatus::Success;
    std::string out;
    std::string err;
};

// Runs uncertainty, or another command named first, in-process.
CommandResult RunCommand(std::vector<const char*> arguments, char decimalSeparator = '.')
{
    // The program name takes argv[0]'s place, so the first argument given is read as the command.
    arguments.insert(arguments.begin(), "feedzone-cli");
    std::ostringstream help;
    std::ostringstream err;
    const ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), help, err);
    CommandResult result;
    // Help or a parse error ends here with the parser's status. The help text is returned as
    // output, and no command runs.
    if (!parsed.command) {
        return {parsed.exitStatus, help.str(), err.str()};
    }
    // Command output goes to a real FILE*, so it is collected through a temporary file rather than
    // a string stream.
    const std::unique_ptr<std::FILE, CloseFile> out(std::tmpfile());
    const CommandStreams streams{out.get(), err};
    // Only sweep and uncertainty are dispatched. Any other parsed command would make std::get
    // throw std::bad_variant_access.
    if (const auto* sweep = std::get_if<SweepCommand>(&*parsed.command)) {
        result.status = RunSweepCommand(*sweep, decimalSeparator, streams);
    } else {
        result.status = RunUncertaintyCommand(std::get<UncertaintyCommand>(*parsed.command), decimalSeparator, streams);
    }
    // The file is read back from its start, since writing left its position at the end.
    std::rewind(out.get());
    char buffer[4096];
    std::size_t read = 0;
    // Reads in 4096-byte chunks until fread returns 0, at end of file.
    while ((read = std::fread(buffer, 1, sizeof buffer, out.get())) > 0) {
        result.out.append(buffer, read);
    }
    result.err = err.str();
    return result;
}

// "uncertainty" goes in front here and the program name in front of that in RunCommand. This gives
// program, command, arguments.
CommandResult RunUncertainty(std::vector<const char*> arguments, char decimalSeparator = '.')
{
    arguments.insert(arguments.begin(), "uncertainty");
    return RunCommand(std::move(arguments), decimalSeparator);
}

// A failed run is reported with its standard error, after which parsing its output may throw.
nlohmann::json Json(const CommandResult& result)
{
    EXPECT_EQ(result.status, ExitStatus::Success) << result.err;
    return nlohmann::json::parse(result.out);
}

// Reads a CSV field with DoubleFromChars. The value starts at 0.0 and the parse result is not
// checked.
double NumberOf(const std::string& text)
{
    double value = 0.0;
    DoubleFromChars(text.data(), text.data() + text.size(), value);
    return value;
}

// A range of f_bc that reaches rejected and invalid samples and one of S that
// reaches faulted ones: the four counts, the shares, the cases' keys, and the
// same object for the same seed, another one for another seed.
TEST(UncertaintyCommand, JsonCountsEverySampleOnce)
{
    // f_bc from -0.05 reaches values at or below 0, outside the physical range, and S from -0.5
    // reaches values that fault. At bulk density 0.5 every case also gets a mass percentile.
    const std::vector<const char*> arguments{"--vary", "fbc=uniform:-0.05:0.9", "--vary", "S=triangular:-0.5:6.5:7",
                                             "--samples", "4000", "--format", "json", "--bulk-density", "0.5"};
    const nlohmann::json json = Json(RunUncertainty(arguments));
    EXPECT_EQ(json["samples"], 4000);
    EXPECT_EQ(json["seed"], 1);
    EXPECT_EQ(json["sobol"], false);
    ASSERT_EQ(json["vary"].size(), 2U);
    // The vary list does not follow the command line: S, given second, comes first and fbc second.
    EXPECT_EQ(json["vary"][0]["param"], "S");
    EXPECT_EQ(json["vary"][1]["values"], nlohmann::json::array({-0.05, 0.9}));
    std::size_t total = 0;
    // Each of the four fates must occur. Its share must be its count over 4000, and the counts
    // must add up to 4000, so no sample is counted twice or lost.
    for (const char* key : {"completed", "faulted", "rejected", "invalid"}) {
        EXPECT_GT(json[key].get<std::size_t>(), 0U) << key;
        EXPECT_DOUBLE_EQ(json["shares"][key].get<double>(), json[key].get<double>() / 4000.0) << key;
        total += json[key].get<std::size_t>();
    }
    EXPECT_EQ(total, 4000U);
    ASSERT_EQ(json["cases"].size(), 4U);
    for (std::size_t c = 0; c < 4; ++c) {
        const nlohmann::json& row = json["cases"][c];
        EXPECT_EQ(row["case"], c + 1);
        // Every case's statistics are taken over the completed samples only.
        EXPECT_EQ(row["count"], json["completed"]);
        EXPECT_LT(row["p5"].get<double>(), row["p50"].get<double>());
        EXPECT_LT(row["p50"].get<double>(), row["p95"].get<double>());
        EXPECT_GT(row["sd"].get<double>(), 0.0);
        // Q in cm3/s times 0.5 g/cm3 gives g/s, and times 3.6 gives kg/h.
        EXPECT_DOUBLE_EQ(row["kg_per_h_p95"].get<double>(), row["p95"].get<double>() * 0.5 * 3.6);
    }
    // With the default seed 1, a second run must give the identical object.
    EXPECT_EQ(Json(RunUncertainty(arguments)), json);
    std::vector<const char*> otherSeed = arguments;
    otherSeed.insert(otherSeed.end(), {"--seed", "2"});
    EXPECT_NE(Json(RunUncertainty(otherSeed))["cases"], json["cases"]);
    // The --sobol draw must change the statistics from those of the default draw with the same
    // seed.
    std::vector<const char*> sobol = arguments;
    sobol.push_back("--sobol");
    const nlohmann::json fromSobol = Json(RunUncertainty(sobol));
    EXPECT_EQ(fromSobol["sobol"], true);
    EXPECT_NE(fromSobol["cases"], json["cases"]);
}

// Every sample in the CSV, in order, with its fate; the completed samples'
// outputs give the statistics of the JSON.
TEST(UncertaintyCommand, CsvHoldsTheSamplesTheStatisticsTake)
{
    const test::TempFolder folder;
    const std::string file = folder.File("samples.csv");
    const nlohmann::json json =
        Json(RunUncertainty({"--vary", "fbc=uniform:-0.05:0.9", "--vary", "fs=normal:0.25:0.1", "--samples", "3000",
                             "--seed", "7", "--format", "json", "--csv", file.c_str()}));
    const std::vector<CsvRecord> records = ParseCsv(test::ReadFileBytes(file));
    // One header record plus one record per sample, 3000 in all.
    ASSERT_EQ(records.size(), 3001U);
    const std::vector<std::string> header{"sample", "fbc", "fs", "Q1_cm3_per_s", "Q2_cm3_per_s", "Q3_cm3_per_s",
                                          "Q4_cm3_per_s", "run_status", "validity", "counted_as"};
    EXPECT_EQ(records[0].fields, header);
    std::map<std::string, std::size_t> fates;
    double sum = 0.0;
    std::size_t completed = 0;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const std::vector<std::string>& fields = records[i].fields;
        ASSERT_EQ(fields.size(), header.size());
        // Samples are numbered from 0 in the order drawn.
        EXPECT_EQ(fields[0], std::to_string(i - 1));
        EXPECT_GE(NumberOf(fields[2]), 0.0) << "the normal f_s is cut off at 0";
        ++fates[fields[9]];
        // A sample counts as invalid exactly when its run completed ("ok") but its validity column
        // names a violation.
        EXPECT_EQ(fields[9] == "invalid", fields[7] == "ok" && !fields[8].empty()) << i;
        if (fields[9] == "completed") {
            sum += NumberOf(fields[3]);
            ++completed;
        }
    }
    // The fates counted in the CSV must equal the JSON's counts key by key.
    for (const char* key : {"completed", "faulted", "rejected", "invalid"}) {
        EXPECT_EQ(fates[key], json[key].get<std::size_t>()) << key;
    }
    // Exact equality holds only if the CSV's numbers read back to the very doubles the statistics
    // summed, in the same order.
    EXPECT_EQ(sum / static_cast<double>(completed), json["cases"][0]["mean"].get<double>());
}

// The numbers of a DIST read with the locale's separator too.
TEST(UncertaintyCommand, DistributionsReadWithEitherSeparator)
{
    // The comma run passes ',' as the decimal separator. With it, "0,6" must read as the same
    // numbers as "0.6", down to an equal JSON object.
    const nlohmann::json point = Json(RunUncertainty({"--vary", "fbc=triangular:0.6:0.7:0.9", "--format", "json"}));
    const nlohmann::json comma =
        Json(RunUncertainty({"--vary", "fbc=triangular:0,6:0,7:0,9", "--format", "json"}, ','));
    EXPECT_EQ(point, comma);
}

// sweep --vary: each point's percentiles, of Q and of the mass output, are
// those of an uncertainty run at the point's value with the same samples.
TEST(UncertaintyCommand, SweepBandsAreTheRunsAtEachPoint)
{
    // N from 20 to 80 in 3 steps gives rows at 20, 50 and 80. Each is compared below with an
    // uncertainty run at that speed using the same seed, sample count and Sobol draw.
    const CommandResult sweep = RunCommand({"sweep", "N", "20", "80", "3", "--vary", "fbc=uniform:0.6:0.9",
                                            "--samples", "500", "--seed", "3", "--sobol", "--bulk-density", "0.55"});
    ASSERT_EQ(sweep.status, ExitStatus::Success) << sweep.err;
    const std::vector<CsvRecord> records = ParseCsv(sweep.out);
    ASSERT_EQ(records.size(), 4U);
    const std::vector<std::string>& header = records[0].fields;
    // Gives header.size() for a missing column, so the ASSERT_LT below also checks the last mass
    // column exists.
    const auto column = [&header](const std::string& name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    // All Q percentile columns come before the mass columns.
    ASSERT_LT(column("Q4_p95_cm3_per_s"), column("mass1_p5_kg_per_h"));
    ASSERT_LT(column("mass4_p95_kg_per_h"), header.size());
    for (std::size_t row = 1; row < records.size(); ++row) {
        // The swept value is the row's first field and is passed verbatim as -N.
        const std::string& speed = records[row].fields[0];
        const nlohmann::json json =
            Json(RunUncertainty({"--vary", "fbc=uniform:0.6:0.9", "--samples", "500", "--seed", "3", "--sobol", "-N",
                                 speed.c_str(), "--bulk-density", "0.55", "--format", "json"}));
        // The count is compared as text, the JSON number dumped to its decimal form.
        EXPECT_EQ(records[row].fields[column("completed")], json["completed"].dump());
        for (std::size_t c = 0; c < 4; ++c) {
            const std::string number = std::to_string(c + 1);
            for (const std::string percentile : {"p5", "p50", "p95"}) {
                const std::string volume = "Q" + number + "_" + percentile + "_cm3_per_s";
                const std::string mass = "mass" + number + "_" + percentile + "_kg_per_h";
                EXPECT_EQ(NumberOf(records[row].fields[column(volume)]), json["cases"][c][percentile].get<double>())
                    << volume << " at N = " << speed;
                EXPECT_EQ(NumberOf(records[row].fields[column(mass)]),
                          json["cases"][c]["kg_per_h_" + percentile].get<double>())
                    << mass << " at N = " << speed;
            }
        }
    }
    // Varying the parameter that is swept is refused as a usage error.
    const CommandResult swept = RunCommand({"sweep", "fbc", "0.6", "0.9", "3", "--vary", "fbc=uniform:0.6:0.9"});
    EXPECT_EQ(swept.status, ExitStatus::Usage);
    EXPECT_NE(swept.err.find("fbc cannot be varied while it is swept"), std::string::npos) << swept.err;
}

TEST(UncertaintyCommand, RefusesWhatCannotBeDrawn)
{
    // A refused command line, the exit status it must give, and a part its error message must
    // contain.
    struct Refusal {
        std::vector<const char*> arguments;
        ExitStatus status;
        std::string message;
    };
    // Most refusals are usage errors. "0..9" instead is read as a malformed number and gives
    // InputRejected. The ';' in "0.6;0.9" does not separate values, so uniform sees a single one.
    // barrel-friction-circum names the same parameter as fbc, so giving both counts as varying it
    // twice.
    const Refusal refusals[] = {
        {{"--vary", "fbc=uniform:0.9:0.6"}, ExitStatus::Usage, "fbc: uniform needs LO below HI, not 0.9 and 0.6"},
        {{"--vary", "fbc=triangular:0.6:1:0.9"}, ExitStatus::Usage,
         "fbc: triangular needs MODE from LO to HI, not 1 outside 0.6 to 0.9"},
        {{"--vary", "fs=normal:0.2:0"}, ExitStatus::Usage, "fs: normal needs SD above 0, not 0"},
        {{"--vary", "fbc=uniform:-1:0"}, ExitStatus::Usage,
         "fbc: uniform -1 to 0 puts no values inside the physical range, f_bc > 0"},
        {{"--vary", "PR=normal:-100:1"}, ExitStatus::Usage,
         "PR: normal -100 sd 1 puts no values inside the physical range, PR >= 1"},
        {{"--vary", "fbc=gauss:0.7:0.1"}, ExitStatus::Usage,
         "fbc: unknown distribution 'gauss': use uniform:LO:HI, triangular:LO:MODE:HI or normal:MEAN:SD"},
        {{"--vary", "fbc=normal:0.7"}, ExitStatus::Usage, "fbc: normal takes 2 values (normal:MEAN:SD), not 1"},
        {{"--vary", "fbc:uniform:0.6:0.9"}, ExitStatus::Usage, "must be PARAM=DIST"},
        {{"--vary", "mu=uniform:0.6:0.9"}, ExitStatus::Usage, "unknown parameter 'mu' to vary: use D, H, LD"},
        {{"--vary", "fbc=uniform:0.6:0.9", "--vary", "barrel-friction-circum=normal:0.7:0.1"}, ExitStatus::Usage,
         "fbc is varied twice"},
        {{"--vary", "fbc=uniform:0.6:0.9", "--fbc", "0.7"}, ExitStatus::Usage, "--fbc cannot be given while fbc is varied"},
        {{"--vary", "fbc=uniform:0.6:0.9", "--samples", "0"}, ExitStatus::Usage,
         "--samples must be from 1 to 10000000, not 0"},
        {{"--vary", "fbc=uniform:0.6:0.9", "--samples", "1e4"}, ExitStatus::Usage, "--samples must be a whole number"},
        {{"--vary", "fbc=uniform:0.6:0.9", "--seed", "-1"}, ExitStatus::Usage, "--seed must be a whole number"},
        {{"--vary", "fbc=uniform:0.6;0.9"}, ExitStatus::Usage, "uniform takes 2 values"},
        {{"--vary", "fbc=uniform:0.6:0..9"}, ExitStatus::InputRejected, "input rejected: --vary fbc: '0..9'"},
        {{"--vary", "fbc=uniform:0.6:0.9", "--bulk-density", "0"}, ExitStatus::Usage, "--bulk-density must be"},
        {{"--vary", "fbc=uniform:0.6:0.9", "--plot", "histogram.jpg"}, ExitStatus::Usage, "must end in .png or .svg"},
        {{"--samples", "10"}, ExitStatus::Usage, "--vary is required"},
    };
    // Each refusal must give its status and message and write nothing to standard output.
    for (const Refusal& refusal : refusals) {
        const CommandResult result = RunUncertainty(refusal.arguments);
        EXPECT_EQ(result.status, refusal.status) << refusal.message;
        EXPECT_NE(result.err.find(refusal.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "") << refusal.message;
    }
}

} // namespace
} // namespace feedzone::cli
