// The sensitivity command's own argument: the change as a percentage.
#pragma once

#include "cli/program/command_arguments.h"

#include <string_view>
#include <variant>

namespace feedzone::cli {

// r from "10%", "10 %" or "10", read as every number on the command line is:
// 0.1. A text that is not a number is rejected as input; a percentage not above
// 0 and below 100 is a usage fault.
std::variant<double, ArgumentFault> ReadChangePercentage(std::string_view text, char decimalSeparator);

} // namespace feedzone::cli
