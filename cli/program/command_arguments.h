// The arguments of the commands as feedzone-cli reads them: parameter values and
// the ends of a range, read by the command line's one rule for numbers, the
// stepped or solved-for parameter, counts of steps and a bulk density, each
// failing with the one line that tells the user what to change.
#pragma once

#include "cli/program/command_line.h"
#include "cli/plot/sweep_plot.h"
#include "cli/program/exit_status.h"
#include "cli/program/text_files.h"
#include "messages/request_text.h"
#include "model/operating_parameters.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

namespace feedzone::cli {

// A command-line value that cannot be used; the message is one line.
struct ArgumentFault {
    ExitStatus status;
    std::string message;
};

// Writes the fault's line to the message stream and gives its exit status.
ExitStatus Report(std::ostream& messages, const ArgumentFault& fault);
ExitStatus Report(std::ostream& messages, const FileFailure& failure);

// The texts given, and the default texts written with the decimal separator.
ParameterTexts LocalTexts(const ParameterArguments& arguments, char decimalSeparator);

// The value a text stands for, or the fault naming it.
std::variant<double, ArgumentFault> ReadValue(std::string_view what, std::string_view text, char decimalSeparator);

std::variant<OperatingParameters, ArgumentFault> ReadParameters(const ParameterTexts& texts, char decimalSeparator);

// Every parameter but the swept one, whose value the sweep replaces.
std::variant<OperatingParameters, ArgumentFault> ReadBaseParameters(const ParameterArguments& arguments,
                                                                     std::size_t swept, char decimalSeparator);

ArgumentFault Usage(std::string message);

// "input rejected: what: '1;5' is not a decimal number ...".
ArgumentFault NotANumber(std::string_view what, std::string_view text, char decimalSeparator);

inline constexpr ArgumentNames kArgumentNames{"FROM", "TO", "--log", "--bulk-density", "--target", "--target-kg-h", ' '};

// How a command names what it does to its PARAM: "sweep" and "swept".
struct RangeVerb {
    std::string_view infinitive;
    std::string_view participle;
};

inline constexpr RangeVerb kSweepVerb{"sweep", "swept"};
inline constexpr RangeVerb kSolveVerb{"solve for", "solved for"};

// PARAM of sweep and solve: a parameter that is not also given as an option.
std::variant<std::size_t, ArgumentFault> ReadRangeParameter(const std::string& name,
                                                            const ParameterArguments& arguments, RangeVerb verb);

// The held parameters and the ends FROM and TO of the range of sweep and solve.
struct ParameterRange {
    OperatingParameters base;
    double from = 0.0;
    double to = 0.0;
};

std::variant<ParameterRange, ArgumentFault> ReadParameterRange(const ParameterArguments& arguments,
                                                               std::size_t parameter, const std::string& fromText,
                                                               const std::string& toText, char decimalSeparator);

// A count of steps, named as the command names it ("STEPS"), within the
// sweep's limits.
std::variant<std::size_t, ArgumentFault> ReadSteps(std::string_view name, std::string_view text);

// The value of an option that may be left out.
std::variant<std::optional<double>, ArgumentFault> ReadOptionalValue(std::string_view what,
                                                                     const std::optional<std::string>& text,
                                                                     char decimalSeparator);

// A bulk density that turns outputs into masses, if one is given.
std::variant<std::optional<double>, ArgumentFault> ReadBulkDensity(const std::optional<std::string>& text,
                                                                   char decimalSeparator);

// Where a table goes: the file --csv names, or standard output.
PlannedOutput CsvOutput(const std::optional<std::string>& csv);

// The outputs of a command that writes a table (--csv) and may draw a plot
// (--plot), refused as RefuseSharedOutputs refuses them.
std::optional<ArgumentFault> RefuseSharedOutputs(const std::optional<std::string>& csv,
                                                 const std::optional<std::string>& plot, std::FILE* standardOutput);

// The picture format --plot names by its file's extension, if a plot is asked
// for; a picture is not written to standard output.
std::variant<std::optional<PlotFormat>, ArgumentFault> ReadPlotFormat(const std::optional<std::string>& fileName);

} // namespace feedzone::cli
