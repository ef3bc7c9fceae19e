// The ten operating parameters as the command line and CSV files name them: by
// option name (-D, --LD, ...) or long option name, from the parameter table.
#pragma once

#include "model/parameter_table.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace feedzone::cli {

// The index into kParameters of an option name or long option name, matched exactly.
std::optional<std::size_t> FindParameter(std::string_view name);

// The option as a user types it: "-D", "--LD".
std::string OptionText(const ParameterDescription& parameter);

// The default text of a parameter written with the decimal separator, so that
// it reads to the default value whatever the separator.
std::string DefaultText(const ParameterDescription& parameter, char decimalSeparator);

} // namespace feedzone::cli
