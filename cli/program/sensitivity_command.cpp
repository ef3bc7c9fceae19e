#include "cli/program/sensitivity_command.h"

#include "analysis/sensitivity.h"
#include "output/sensitivity_csv.h"
#include "output/sensitivity_json.h"
#include "output/sensitivity_table.h"
#include "cli/program/commands.h"
#include "cli/program/parameter_options.h"
#include "cli/plot/tornado_plot.h"
#include "messages/sensitivity_text.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>

namespace feedzone::cli {

namespace {

// A percentage is a fraction with its decimal point moved this many places.
constexpr long kPercentDigits = 2;
constexpr double kPercent = 100.0;
// An exponent beyond which a number that reads is 0 however it is shifted.
constexpr long kLargestExponent = 100000;

// The percentage's digits read with their exponent lowered by two, so that
// "0.3%" and "3e-1%" give the double nearest 0.003, as change=0.003 does
// elsewhere, and not 0.3 / 100; only a text whose exponent does not fit is
// divided.
std::optional<double> ReadPercentageAsFraction(std::string_view number, char decimalSeparator)
{
    while (number.ends_with(' ')) {
        number.remove_suffix(1);
    }
    const std::size_t e = number.find_first_of("eE");
    if (e == std::string_view::npos) {
        return ReadCommandLineNumber(std::string(number) + "e-2", decimalSeparator);
    }
    const std::optional<double> percentage = ReadCommandLineNumber(number, decimalSeparator);
    std::string_view power = number.substr(e + 1);
    if (power.starts_with('+')) {
        power.remove_prefix(1);
    }
    long exponent = 0;
    const auto [end, error] = std::from_chars(power.data(), power.data() + power.size(), exponent);
    if (!percentage || error != std::errc{} || end != power.data() + power.size() ||
        std::abs(exponent) > kLargestExponent) {
        return percentage ? std::optional<double>(*percentage / kPercent) : std::nullopt;
    }
    return ReadCommandLineNumber(std::string(number.substr(0, e)) + "e" + std::to_string(exponent - kPercentDigits),
                                 decimalSeparator);
}

} // namespace

std::variant<double, ArgumentFault> ReadChangePercentage(std::string_view text, char decimalSeparator)
{
    std::string_view number = text;
    if (number.ends_with('%')) {
        number.remove_suffix(1);
    }
    const std::optional<double> change = ReadPercentageAsFraction(number, decimalSeparator);
    if (!change) {
        return NotANumber(kChangeAsPercentage.name, text, decimalSeparator);
    }
    if (!UsableSensitivityChange(*change)) {
        return Usage(ChangeFaultText(kChangeAsPercentage, text));
    }
    return *change;
}

ExitStatus RunSensitivityCommand(const SensitivityCommand& command, char decimalSeparator, const CommandStreams& streams)
{
    const auto change = ReadChangePercentage(command.change, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&change)) {
        return Report(streams.err, *fault);
    }
    const auto readFormat = ReadPlotFormat(command.plot);
    if (const auto* fault = std::get_if<ArgumentFault>(&readFormat)) {
        return Report(streams.err, *fault);
    }
    const std::optional<PlotFormat> plotFormat = std::get<std::optional<PlotFormat>>(readFormat);
    const auto params = ReadParameters(LocalTexts(command.parameters, decimalSeparator), decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&params)) {
        return Report(streams.err, *fault);
    }
    if (plotFormat) {
        if (const auto failure = RefuseSharedOutputs({{"standard output", std::nullopt}, {"--plot", command.plot}},
                                                     streams.out)) {
            return Report(streams.err, *failure);
        }
    }
    const Sensitivity sensitivity = ComputeSensitivity(std::get<OperatingParameters>(params), std::get<double>(change));
    const std::size_t caseIndex = command.caseNumber - 1;
    if (plotFormat) {
        if (const auto failure = WriteTornadoPlot(*command.plot, *plotFormat, MakeTornadoChart(sensitivity, caseIndex))) {
            return Report(streams.err, *failure);
        }
    }
    switch (command.format) {
    case SensitivityFormat::Json:
        return PrintOutput(streams, SensitivityJson(sensitivity, caseIndex), ExitStatus::Success);
    case SensitivityFormat::Csv:
        return PrintOutput(streams, SensitivityCsv(sensitivity), ExitStatus::Success);
    case SensitivityFormat::Text:
        break;
    }
    return PrintOutput(streams, SensitivityText(sensitivity, caseIndex), ExitStatus::Success);
}

} // namespace feedzone::cli
