// The command line of feedzone-cli: its commands with their arguments as
// texts, or the exit status when parsing already ended the program (help,
// version, usage error).
#pragma once

#include "cli/program/exit_status.h"
#include "model/operating_parameters.h"

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace feedzone::cli {

inline constexpr std::string_view kProgramName = "feedzone-cli";
inline constexpr std::string_view kDefaultReportFileName = "result.txt";

// The parameter texts, defaults where no option gave one.
struct ParameterArguments {
    ParameterTexts texts;
    std::array<bool, kParameterCount> given{};
};

struct ReportCommand {
    ParameterArguments parameters;
    std::string output;
};

struct SweepCommand {
    ParameterArguments parameters;
    std::string parameter;
    std::string from;
    std::string to;
    std::string steps;
    std::optional<std::string> csv;
    std::optional<std::string> plot;
    std::optional<std::string> bulkDensity;
    bool logarithmic = false;
    // --vary: the P5 to P95 band of every point from samples drawn as uncertainty draws them.
    std::vector<std::string> vary;
    std::optional<std::string> samples;
    std::optional<std::string> seed;
    bool sobol = false;
};

struct SolveCommand {
    ParameterArguments parameters;
    std::string parameter;
    std::string from;
    std::string to;
    std::size_t caseNumber = 1;
    std::optional<std::string> target;     // cm3/s
    std::optional<std::string> targetMass; // kg/h, with bulkDensity
    std::optional<std::string> bulkDensity;
    bool logarithmic = false;
    bool outsideRange = false; // --any
    bool json = false;
};

struct BatchCommand {
    std::string input;
    std::optional<std::string> output;
};

struct LimitsCommand {
    ParameterArguments parameters;
    std::optional<std::string> bulkDensity;
    bool json = false;
};

enum class SensitivityFormat { Text, Json, Csv };

struct SensitivityCommand {
    ParameterArguments parameters;
    std::size_t caseNumber = 1;
    std::string change = "10%"; // a percentage, with or without its sign
    SensitivityFormat format = SensitivityFormat::Text;
    std::optional<std::string> plot;
};

// One axis of an operating map: PARAM FROM TO STEPS and its spacing.
struct MapAxisArguments {
    std::string parameter;
    std::string from;
    std::string to;
    std::string steps;
    bool logarithmic = false;
};

struct MapCommand {
    ParameterArguments parameters;
    std::array<MapAxisArguments, 2> axes;
    std::size_t caseNumber = 1;
    std::string quantity = "Q"; // Q, kg_per_h or phi
    std::optional<std::string> csv;
    std::optional<std::string> plot;
    std::optional<std::string> bulkDensity;
};

struct UncertaintyCommand {
    ParameterArguments parameters;
    std::vector<std::string> vary; // PARAM=DIST
    std::optional<std::string> samples;
    std::optional<std::string> seed;
    bool sobol = false;
    std::optional<std::string> bulkDensity;
    bool json = false;
    std::optional<std::string> csv;
    std::optional<std::string> plot;
    std::size_t plotCase = 1; // the case whose histogram --plot draws
};

using Command = std::variant<ReportCommand, SweepCommand, BatchCommand, SolveCommand, LimitsCommand, SensitivityCommand,
                             MapCommand, UncertaintyCommand>;

struct ParsedCommandLine {
    std::optional<Command> command; // empty when the program ends with exitStatus
    ExitStatus exitStatus = ExitStatus::Success;
};

// Help and version go to out, a usage error to err as one line.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace feedzone::cli
