// What every command does with its arguments before it computes: the parameter
// texts read by the command line's one rule, and the one-line message and exit
// status of a value that cannot be used.
#pragma once

#include "cli/program/command_line.h"
#include "cli/program/exit_status.h"
#include "cli/program/text_files.h"
#include "model/operating_parameters.h"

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

// Writes "feedzone-cli: message" and gives the fault's status.
ExitStatus Report(std::ostream& messages, const ArgumentFault& fault);
ExitStatus Report(std::ostream& messages, const FileFailure& failure);

ArgumentFault Usage(std::string message);

// "input rejected: what: '1;5' is not a decimal number ...".
ArgumentFault NotANumber(std::string_view what, std::string_view text, char decimalSeparator);

// The texts given, and the default texts written with the decimal separator.
ParameterTexts LocalTexts(const ParameterArguments& arguments, char decimalSeparator);

// The value a text stands for, or the fault naming it.
std::variant<double, ArgumentFault> ReadValue(std::string_view what, std::string_view text, char decimalSeparator);

// The ten values, or the fault of the first text that does not read.
std::variant<OperatingParameters, ArgumentFault> ReadParameters(const ParameterTexts& texts, char decimalSeparator);

} // namespace feedzone::cli
