/*
 * Reads the map command's texts into a checked plan, then computes the grid and writes its CSV as
 * chunks arrive, filling a plot's grid alongside where a plot is asked for. PlanMap reads every
 * argument before any point is computed. RunMapCommand opens the output, streams through MapToCsv,
 * and only after the CSV is written and finished builds and writes the picture, so a plot never
 * comes from a partial table.
 */
#include "cli/program/map_command.h"

#include "output/map_csv.h"
#include "figures/map_picture.h"
#include "cli/plot/map_plot.h"
#include "cli/program/commands.h"
#include "cli/program/csv_stream.h"
#include "cli/program/text_files.h"
#include "messages/map_text.h"
#include "messages/quoted_text.h"

#include <string>
#include <variant>

namespace feedzone::cli {

namespace {

constexpr RangeVerb kMapVerb{"map", "mapped"};

// Per-axis argument names for fault messages from ReadSteps, ReadValue and MapRequestFaultText, in
// the same order as the request's axes.
constexpr std::array<MapAxisNames, kMapAxes> kMapNames{{
    {"P1", {"FROM1", "TO1", "--log1", "--bulk-density", "", "", ' '}, "STEPS1"},
    {"P2", {"FROM2", "TO2", "--log2", "--bulk-density", "", "", ' '}, "STEPS2"},
}};

MapQuantity QuantityOf(const std::string& name)
{
    // Any name other than "kg_per_h" and "phi" falls back to the plain output quantity.
    if (name == "kg_per_h") {
        return MapQuantity::MassOutput;
    }
    return name == "phi" ? MapQuantity::Angle : MapQuantity::Output;
}

// Computes the map and writes its CSV table chunk by chunk; keeps what a plot draws.
std::optional<FileFailure> MapToCsv(const MapPlan& plan, TextOutput& output, std::optional<MapGrid>& grid)
{
    CsvStream csv(output);
    MapCsvWriter writer(csv.Text(), plan.request, plan.bulkDensity);
    // Chunks keep arriving after a failed write; the callback then returns at once, so nothing
    // more is formatted or added to the grid.
    RunMap(plan.request, WithThreads(0), [&](const MapChunk& chunk) {
        if (csv.Failed()) {
            return;
        }
        writer.Append(chunk);
        if (grid) {
            grid->Add(chunk);
        }
        // Flush writes only once a whole piece has gathered, so the table's memory stays near one
        // piece.
        csv.Flush();
    });
    return csv.Finish();
}

} // namespace

std::variant<MapPlan, ArgumentFault> PlanMap(const MapCommand& command, char decimalSeparator)
{
    MapPlan plan;
    // Both axes' parameters are read first, so a bad parameter is reported before any step count.
    for (std::size_t axis = 0; axis < kMapAxes; ++axis) {
        const auto parameter = ReadRangeParameter(command.axes[axis].parameter, command.parameters, kMapVerb);
        if (const auto* fault = std::get_if<ArgumentFault>(&parameter)) {
            return *fault;
        }
        plan.request.axes[axis].parameter = std::get<std::size_t>(parameter);
    }
    for (std::size_t axis = 0; axis < kMapAxes; ++axis) {
        const auto steps = ReadSteps(kMapNames[axis].steps, command.axes[axis].steps);
        if (const auto* fault = std::get_if<ArgumentFault>(&steps)) {
            return *fault;
        }
        plan.request.axes[axis].steps = std::get<std::size_t>(steps);
        plan.request.axes[axis].spacing = command.axes[axis].logarithmic ? SweepSpacing::Logarithmic : SweepSpacing::Even;
    }
    const auto plotFormat = ReadPlotFormat(command.plot);
    if (const auto* fault = std::get_if<ArgumentFault>(&plotFormat)) {
        return *fault;
    }
    plan.plotFormat = std::get<std::optional<PlotFormat>>(plotFormat);
    const auto bulkDensity = ReadBulkDensity(command.bulkDensity, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&bulkDensity)) {
        return *fault;
    }
    plan.bulkDensity = std::get<std::optional<double>>(bulkDensity);
    plan.quantity = QuantityOf(command.quantity);
    // Checked before the base parameters and values are read, so this usage fault comes first.
    if (plan.quantity == MapQuantity::MassOutput && !plan.bulkDensity) {
        return Usage("--quantity kg_per_h needs --bulk-density");
    }
    // caseNumber counts from 1 while caseIndex counts from 0: case 2 gives index 1.
    plan.caseIndex = command.caseNumber - 1;
    const auto base = ReadBaseParameters(command.parameters, plan.request.axes[0].parameter, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&base)) {
        return *fault;
    }
    plan.request.base = std::get<OperatingParameters>(base);
    for (std::size_t axis = 0; axis < kMapAxes; ++axis) {
        const auto from = ReadValue(kMapNames[axis].range.from, command.axes[axis].from, decimalSeparator);
        if (const auto* fault = std::get_if<ArgumentFault>(&from)) {
            return *fault;
        }
        const auto to = ReadValue(kMapNames[axis].range.to, command.axes[axis].to, decimalSeparator);
        if (const auto* fault = std::get_if<ArgumentFault>(&to)) {
            return *fault;
        }
        plan.request.axes[axis].from = std::get<double>(from);
        plan.request.axes[axis].to = std::get<double>(to);
    }
    // Ranges are checked only once every value has read, on the request as a whole.
    if (const auto fault = CheckMapRequest(plan.request)) {
        return Usage(MapRequestFaultText(*fault, plan.request, kMapNames));
    }
    return plan;
}

ExitStatus RunMapCommand(const MapCommand& command, char decimalSeparator, const CommandStreams& streams)
{
    const auto planned = PlanMap(command, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&planned)) {
        return Report(streams.err, *fault);
    }
    const MapPlan& plan = std::get<MapPlan>(planned);
    auto output = TextOutput::Open(command.csv, streams.out);
    if (const auto* failure = std::get_if<FileFailure>(&output)) {
        return Report(streams.err, *failure);
    }
    std::optional<MapGrid> grid;
    if (plan.plotFormat) {
        // The grid is kept only for a plot. The 0.0 is passed only where the quantity is not
        // kg_per_h, since planning rejects kg_per_h without a density.
        grid.emplace(plan.request, kMapPictureCells, plan.caseIndex, plan.quantity, plan.bulkDensity.value_or(0.0));
    }
    // After a failed write the command ends here and no plot is drawn.
    if (const auto failure = MapToCsv(plan, std::get<TextOutput>(output), grid)) {
        return Report(streams.err, *failure);
    }
    if (grid) {
        // Picture and contours come from the full grid, after the CSV is complete.
        MapPicture picture = MakeMapPicture(plan.request, *grid);
        AddContours(picture, *grid);
        if (const auto failure = WriteMapPlot(*command.plot, *plan.plotFormat, plan.request,
                                              {plan.caseIndex, plan.quantity}, picture)) {
            return Report(streams.err, *failure);
        }
    }
    return ExitStatus::Success;
}

} // namespace feedzone::cli
