/*
 * Runs the sensitivity command. It reads the change percentage into a fraction and checks it,
 * checks the plot name's format, reads the parameters, and only then computes the sensitivity. A
 * tornado plot, where asked for, is written before the table, so a failing plot ends the command
 * with no table printed. The table then goes out as JSON, CSV or text.
 */
#include "cli/program/sensitivity_command.h"

#include "analysis/sensitivity.h"
#include "output/sensitivity_csv.h"
#include "output/sensitivity_json.h"
#include "output/sensitivity_table.h"
#include "cli/program/commands.h"
#include "cli/program/parameter_options.h"
#include "cli/plot/tornado_plot.h"
#include "messages/quoted_text.h"
#include "messages/sensitivity_text.h"

#include <optional>
#include <string>

namespace feedzone::cli {

namespace {

constexpr double kPercent = 100.0;

// The percentage's digits read with their exponent lowered by two, so that
// "0.3%" gives the double nearest 0.003, as change=0.003 does elsewhere, and not
// 0.3 / 100; a text with an exponent of its own is divided.
std::optional<double> ReadPercentageAsFraction(std::string_view number, char decimalSeparator)
{
    // Trailing spaces are dropped, so "0.3 %" reads like "0.3%" once the sign is gone.
    while (number.ends_with(' ')) {
        number.remove_suffix(1);
    }
    if (number.find_first_of("eE") == std::string_view::npos) {
        // Appending "e-2" lowers the exponent in the reading itself: "0.3" is read as "0.3e-2". A
        // text that already holds an exponent would get two, so it is read and divided instead.
        return ReadCommandLineNumber(std::string(number) + "e-2", decimalSeparator);
    }
    const std::optional<double> percentage = ReadCommandLineNumber(number, decimalSeparator);
    return percentage ? std::optional<double>(*percentage / kPercent) : std::nullopt;
}

} // namespace

std::variant<double, ArgumentFault> ReadChangePercentage(std::string_view text, char decimalSeparator)
{
    std::string_view number = text;
    // One trailing percent sign is optional: "5%" and "5" both give 0.05.
    if (number.ends_with('%')) {
        number.remove_suffix(1);
    }
    const std::optional<double> change = ReadPercentageAsFraction(number, decimalSeparator);
    if (!change) {
        // The message quotes the text as given, sign included.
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
    std::optional<PlotFormat> plotFormat;
    if (command.plot) {
        // The plot's extension is checked before the parameters are read or anything is computed.
        plotFormat = PlotFormatOf(*command.plot);
        if (!plotFormat) {
            return Report(streams.err, Usage("--plot: " + QuotedText(*command.plot) + " must end in .png or .svg"));
        }
    }
    const auto params = ReadParameters(LocalTexts(command.parameters, decimalSeparator), decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&params)) {
        return Report(streams.err, *fault);
    }
    const Sensitivity sensitivity = ComputeSensitivity(std::get<OperatingParameters>(params), std::get<double>(change));
    // caseNumber counts from 1 and the case index from 0.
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
        // Text leaves the switch, so the text table is also what any format value outside these
        // cases gives.
        break;
    }
    return PrintOutput(streams, SensitivityText(sensitivity, caseIndex), ExitStatus::Success);
}

} // namespace feedzone::cli
