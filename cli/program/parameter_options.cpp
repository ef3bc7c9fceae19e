#include "cli/program/parameter_options.h"

namespace feedzone::cli {

std::optional<std::size_t> FindParameter(std::string_view name)
{
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        if (name == kParameters[i].optionName || name == kParameters[i].longOptionName) {
            return i;
        }
    }
    return std::nullopt;
}

std::string OptionText(const ParameterDescription& parameter)
{
    return (parameter.optionName.size() == 1 ? "-" : "--") + std::string(parameter.optionName);
}

std::string DefaultText(const ParameterDescription& parameter, char decimalSeparator)
{
    std::string text(parameter.defaultText);
    for (char& character : text) {
        if (character == '.') {
            character = decimalSeparator;
        }
    }
    return text;
}

} // namespace feedzone::cli
