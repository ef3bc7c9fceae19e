#include "cli/program/command_arguments.h"

#include "cli/program/parameter_options.h"
#include "model/parameter_table.h"

namespace feedzone::cli {

ExitStatus Report(std::ostream& messages, const ArgumentFault& fault)
{
    messages << kProgramName << ": " << fault.message << '\n';
    return fault.status;
}

ExitStatus Report(std::ostream& messages, const FileFailure& failure)
{
    return Report(messages, ArgumentFault{failure.status, failure.message});
}

ArgumentFault Usage(std::string message)
{
    return {ExitStatus::Usage, std::move(message)};
}

ArgumentFault NotANumber(std::string_view what, std::string_view text, char decimalSeparator)
{
    std::string message = "input rejected: ";
    message += what;
    message += ": ";
    return {ExitStatus::InputRejected, message + NotACommandLineNumber(text, decimalSeparator)};
}

ParameterTexts LocalTexts(const ParameterArguments& arguments, char decimalSeparator)
{
    ParameterTexts texts = arguments.texts;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        if (!arguments.given[i]) {
            texts[i] = DefaultText(kParameters[i], decimalSeparator);
        }
    }
    return texts;
}

std::variant<double, ArgumentFault> ReadValue(std::string_view what, std::string_view text, char decimalSeparator)
{
    if (const std::optional<double> value = ReadCommandLineNumber(text, decimalSeparator)) {
        return *value;
    }
    return NotANumber(what, text, decimalSeparator);
}

std::variant<OperatingParameters, ArgumentFault> ReadParameters(const ParameterTexts& texts, char decimalSeparator)
{
    OperatingParameters params;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        const auto value = ReadValue(OptionText(kParameters[i]), texts[i], decimalSeparator);
        if (const auto* fault = std::get_if<ArgumentFault>(&value)) {
            return *fault;
        }
        params.*kParameters[i].field = std::get<double>(value);
    }
    return params;
}

} // namespace feedzone::cli
