/*
 * Turns the command-line texts of the commands into values, or into an ArgumentFault that carries
 * an exit status and a one-line message. Each reader returns a std::variant, so a caller checks
 * for the fault with std::get_if and passes it up unchanged, as ReadParameters and
 * ReadParameterRange do with ReadValue's result. Number texts go through ReadCommandLineNumber
 * with the caller's decimal separator, and parameters not given are first replaced by their
 * default text written with that separator. Report writes a fault's line to the message stream and
 * hands back the status the program exits with.
 */
#include "cli/program/command_arguments.h"

#include "analysis/derived_quantities.h"
#include "analysis/sweep.h"
#include "cli/program/parameter_options.h"
#include "messages/quoted_text.h"
#include "model/number_text.h"

#include <cstdint>
#include <optional>
#include <vector>
#include <utility>

namespace feedzone::cli {

// A text that is not a number gets InputRejected, not Usage as the other faults here do;
// NotACommandLineNumber words the reason with the separator that was tried.
ArgumentFault NotANumber(std::string_view what, std::string_view text, char decimalSeparator)
{
    std::string message = "input rejected: ";
    message += what;
    message += ": ";
    return {ExitStatus::InputRejected, message + NotACommandLineNumber(text, decimalSeparator)};
}

ExitStatus Report(std::ostream& messages, const ArgumentFault& fault)
{
    // The program name is prefixed here, so fault messages are built without it.
    messages << kProgramName << ": " << fault.message << '\n';
    return fault.status;
}

ExitStatus Report(std::ostream& messages, const FileFailure& failure)
{
    // File failures go through the same path, so they get the same prefix and keep their own
    // status.
    return Report(messages, ArgumentFault{failure.status, failure.message});
}

ParameterTexts LocalTexts(const ParameterArguments& arguments, char decimalSeparator)
{
    ParameterTexts texts = arguments.texts;
    // Only parameters not given are replaced; a given text is kept as typed, and the defaults are
    // written with the same separator so every text in the array can go through the one number
    // reader.
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        if (!arguments.given[i]) {
            texts[i] = DefaultText(kParameters[i], decimalSeparator);
        }
    }
    return texts;
}

std::variant<double, ArgumentFault> ReadValue(std::string_view what, std::string_view text, char decimalSeparator)
{
    // The optional holds a value only when the text read; otherwise the fault names what was being
    // read, such as a parameter's option text or "FROM".
    if (const std::optional<double> value = ReadCommandLineNumber(text, decimalSeparator)) {
        return *value;
    }
    return NotANumber(what, text, decimalSeparator);
}

std::variant<OperatingParameters, ArgumentFault> ReadParameters(const ParameterTexts& texts, char decimalSeparator)
{
    OperatingParameters params;
    // Parameters are read in kParameters order and the first text that fails ends the loop, so the
    // fault names only the earliest bad parameter.
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        const auto value = ReadValue(OptionText(kParameters[i]), texts[i], decimalSeparator);
        if (const auto* fault = std::get_if<ArgumentFault>(&value)) {
            return *fault;
        }
        // Each description holds a pointer to the member of OperatingParameters it sets, so the
        // value lands in its field without a switch.
        params.*kParameters[i].field = std::get<double>(value);
    }
    return params;
}

std::variant<OperatingParameters, ArgumentFault> ReadBaseParameters(const ParameterArguments& arguments,
                                                                     std::size_t swept, char decimalSeparator)
{
    ParameterTexts texts = LocalTexts(arguments, decimalSeparator);
    // The swept parameter's text is replaced by "0" before reading, so whatever text it had plays
    // no part in the result.
    texts[swept].assign(1, '0');
    return ReadParameters(texts, decimalSeparator);
}

ArgumentFault Usage(std::string message)
{
    return {ExitStatus::Usage, std::move(message)};
}

std::variant<std::size_t, ArgumentFault> ReadRangeParameter(const std::string& name,
                                                            const ParameterArguments& arguments, RangeVerb verb)
{
    // FindParameter takes a symbol or a long name; an unknown one is a usage error that lists the
    // symbols and gives the third parameter's long name as an example.
    const std::optional<std::size_t> parameter = FindParameter(name);
    if (!parameter) {
        return Usage("unknown parameter " + QuotedText(name) + " to " + std::string(verb.infinitive) +
                     ": use " + ParameterNameList() + " or a long name such as " +
                     std::string(kParameters[2].longOptionName));
    }
    // A parameter that is the range's PARAM and is also given as an option would have two values,
    // so the pair is refused with the Usage status.
    if (arguments.given[*parameter]) {
        return Usage(OptionText(kParameters[*parameter]) + " cannot be given while " +
                     std::string(kParameters[*parameter].optionName) + " is " + std::string(verb.participle));
    }
    return *parameter;
}

std::variant<ParameterRange, ArgumentFault> ReadParameterRange(const ParameterArguments& arguments,
                                                               std::size_t parameter, const std::string& fromText,
                                                               const std::string& toText, char decimalSeparator)
{
    // The held parameters are read before FROM, and FROM before TO, so a bad option text is the
    // one reported when several are bad.
    const auto base = ReadBaseParameters(arguments, parameter, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&base)) {
        return *fault;
    }
    const auto from = ReadValue("FROM", fromText, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&from)) {
        return *fault;
    }
    const auto to = ReadValue("TO", toText, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&to)) {
        return *fault;
    }
    return ParameterRange{std::get<OperatingParameters>(base), std::get<double>(from), std::get<double>(to)};
}

std::variant<std::size_t, ArgumentFault> ReadSteps(std::string_view name, std::string_view text)
{
    const std::optional<std::uint64_t> steps = ReadWholeNumber(text);
    // A text that is not a whole number and a count outside kMinSweepSteps to kMaxSweepSteps get
    // the same message, which quotes the text as typed.
    if (!steps || *steps < kMinSweepSteps || *steps > kMaxSweepSteps) {
        return Usage(std::string(name) + " must be a whole number from " + CountText(kMinSweepSteps) + " to " +
                     CountText(kMaxSweepSteps) + ", not " + QuotedText(text));
    }
    // The narrowing cast runs only after the range check has passed.
    return static_cast<std::size_t>(*steps);
}

std::variant<std::optional<double>, ArgumentFault> ReadOptionalValue(std::string_view what,
                                                                     const std::optional<std::string>& text,
                                                                     char decimalSeparator)
{
    // A left-out option gives an empty optional, not a fault, so a caller can tell "not given"
    // from "given and read".
    if (!text) {
        return std::optional<double>{};
    }
    const auto value = ReadValue(what, *text, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&value)) {
        return *fault;
    }
    return std::optional<double>(std::get<double>(value));
}

std::variant<std::optional<double>, ArgumentFault> ReadBulkDensity(const std::optional<std::string>& text,
                                                                   char decimalSeparator)
{
    const auto value = ReadOptionalValue(kArgumentNames.bulkDensity, text, decimalSeparator);
    const auto* bulkDensity = std::get_if<std::optional<double>>(&value);
    // The range check runs only on a value that read; a reading fault passes through unchanged.
    // When the check runs, text holds a string, because a value exists only for a given text.
    if (bulkDensity != nullptr && *bulkDensity && !UsableBulkDensity(**bulkDensity)) {
        return Usage(BulkDensityFaultText(kArgumentNames, *text));
    }
    return value;
}

PlannedOutput CsvOutput(const std::optional<std::string>& csv)
{
    // The label names the output in messages: "--csv" for a named file, "standard output" when
    // --csv is absent.
    return csv ? PlannedOutput{"--csv", csv} : PlannedOutput{"standard output", std::nullopt};
}

std::optional<ArgumentFault> RefuseSharedOutputs(const std::optional<std::string>& csv,
                                                 const std::optional<std::string>& plot, std::FILE* standardOutput)
{
    // The table's output comes first and the plot's follows only when --plot is given; the general
    // RefuseSharedOutputs decides, and its FileFailure is turned into an ArgumentFault with the
    // same status and message.
    std::vector<PlannedOutput> outputs{CsvOutput(csv)};
    if (plot) {
        outputs.push_back({"--plot", plot});
    }
    if (const auto failure = RefuseSharedOutputs(outputs, standardOutput)) {
        return ArgumentFault{failure->status, failure->message};
    }
    return std::nullopt;
}

std::variant<std::optional<PlotFormat>, ArgumentFault> ReadPlotFormat(const std::optional<std::string>& fileName)
{
    if (!fileName) {
        return std::optional<PlotFormat>{};
    }
    // Checked before the extension, so "-" gets a message about standard output instead of one
    // about a missing .png or .svg.
    if (*fileName == kStandardOutputName) {
        return Usage("--plot cannot write a picture to standard output ('-'): name a .png or .svg file");
    }
    const std::optional<PlotFormat> format = PlotFormatOf(*fileName);
    if (!format) {
        return Usage("--plot: " + QuotedText(*fileName) + " must end in .png or .svg");
    }
    return format;
}

} // namespace feedzone::cli
