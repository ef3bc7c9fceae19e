// The ten operating parameters as the command line and CSV files name them: by
// option name (-D, --LD, ...) or long option name, from the parameter table.
#pragma once

#include "model/parameter_table.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace feedzone::cli {

// The index into kParameters of an option name or long option name, matched exactly.
std::optional<std::size_t> FindParameter(std::string_view name);

} // namespace feedzone::cli
