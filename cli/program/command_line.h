// The command line of feedzone-cli: four commands with their arguments as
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

using Command = std::variant<ReportCommand, SweepCommand, BatchCommand, SolveCommand, LimitsCommand, SensitivityCommand,
                             MapCommand>;

struct ParsedCommandLine {
    std::optional<Command> command; // empty when the program ends with exitStatus
    ExitStatus exitStatus = ExitStatus::Success;
};

// Help and version go to out, a usage error to err as one line.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace feedzone::cli
