#include "cli/parameter_options.h"

namespace feedzone::cli {

std::optional<std::size_t> FindParameter(std::string_view name)
{
    for (std::size_t i = 0; i < kParameterOptions.size(); ++i) {
        if (name == kParameterOptions[i].symbol || name == kParameterOptions[i].longName) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace feedzone::cli
