/*
 * Looks up a parameter by either of its two names with a linear search over the parameter table.
 */
#include "cli/parameter_options.h"

namespace feedzone::cli {

std::optional<std::size_t> FindParameter(std::string_view name)
{
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        // The first match wins, and case matters.
        if (name == kParameters[i].optionName || name == kParameters[i].longOptionName) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace feedzone::cli
