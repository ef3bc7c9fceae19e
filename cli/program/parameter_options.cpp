/*
 * Spells parameter options and defaults for the command line, and reads its numbers with '.' or
 * the locale's separator, rewriting texts from one to the other.
 */
#include "cli/program/parameter_options.h"

#include "messages/explanation.h"

namespace feedzone::cli {

namespace {

constexpr char kPoint = '.';

std::string WithSeparator(std::string_view text, char from, char to)
{
    std::string written(text);
    for (char& character : written) {
        if (character == from) {
            character = to;
        }
    }
    return written;
}

} // namespace

std::string OptionText(const ParameterDescription& parameter)
{
    // A one-letter name takes one dash and any longer one two: "D" gives "-D", "LD" gives "--LD".
    return (parameter.optionName.size() == 1 ? "-" : "--") + std::string(parameter.optionName);
}

std::string ParameterNameList()
{
    std::string list;
    for (const ParameterDescription& parameter : kParameters) {
        // The separator goes before every name but the first.
        list += list.empty() ? "" : ", ";
        list += parameter.optionName;
    }
    return list;
}

std::string DefaultText(const ParameterDescription& parameter, char decimalSeparator)
{
    return WithSeparator(parameter.defaultText, kPoint, decimalSeparator);
}

std::optional<double> ReadCommandLineNumber(std::string_view text, char localeSeparator)
{
    return ReadDecimalNumberWithPointOr(text, localeSeparator);
}

std::string NotACommandLineNumber(std::string_view text, char localeSeparator)
{
    // With '.' as the locale's separator, the message names only one separator.
    return localeSeparator == kPoint ? NotADecimalNumber(text, kPoint)
                                     : NotADecimalNumber(text, kPoint, localeSeparator);
}

std::string LocaleNumberText(std::string_view text, char localeSeparator)
{
    // Only a text that reads with '.' is rewritten; one already using the locale's separator, or
    // not a number, is returned as it stands.
    if (ReadDecimalNumber(text, kPoint)) {
        return WithSeparator(text, kPoint, localeSeparator);
    }
    return std::string(text);
}

} // namespace feedzone::cli
