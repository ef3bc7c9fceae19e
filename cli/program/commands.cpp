/*
 * Turns each parsed command into a run and its exit status. RunCommand visits the command variant
 * and hands it to that command's Run function. Sweep and solve first build a plan (PlanSweep,
 * PlanSolve) that reads every argument text and stops at the first fault, so no point is computed
 * and no output is opened while any argument is bad. Results go to the output through TextOutput
 * or WriteText, and each message goes to err through Report, whose status the command returns.
 * Sweep and batch hand their CSV on in pieces as rows are produced, rather than building the whole
 * table first.
 */
#include "cli/program/commands.h"

#include "analysis/derived_quantities.h"
#include "analysis/request_checks.h"
#include "analysis/solve.h"
#include "analysis/sweep.h"
#include "output/csv.h"
#include "output/limits_report.h"
#include "output/result_columns.h"
#include "output/solve_json.h"
#include "output/sweep_csv.h"
#include "cli/plot/sweep_plot.h"
#include "cli/program/batch.h"
#include "cli/program/command_arguments.h"
#include "cli/program/console_front_end.h"
#include "cli/program/csv_stream.h"
#include "cli/program/parameter_options.h"
#include "cli/program/text_files.h"
#include "cli/program/uncertainty_command.h"
#include "messages/explanation.h"
#include "messages/quoted_text.h"
#include "messages/request_text.h"
#include "messages/solve_text.h"
#include "model/number_text.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace feedzone::cli {

namespace {

// Everything a sweep needs, checked before any point is computed.
struct SweepPlan {
    // The parameter index, ends, step count, base and spacing of the sweep, filled in that order
    // by PlanSweep.
    SweepRequest request;
    // Empty when no bulk density was given; it goes to the CSV writer as it stands.
    std::optional<double> bulkDensity;
    // Set only when a plot was asked for; RunSweepCommand then gathers plot data during the run.
    std::optional<PlotFormat> plotFormat;
};

// Fills plan from the command; returns the first fault found.
std::optional<ArgumentFault> PlanSweep(const SweepCommand& command, char decimalSeparator, SweepPlan& plan)
{
    // Each reader returns either its value or an ArgumentFault. The order of the reads decides
    // which fault is reported when several texts are bad: a bad STEPS together with a bad FROM
    // reports STEPS.
    const auto parameter = ReadRangeParameter(command.parameter, command.parameters, kSweepVerb);
    if (const auto* fault = std::get_if<ArgumentFault>(&parameter)) {
        return *fault;
    }
    const auto steps = ReadSteps("STEPS", command.steps);
    if (const auto* fault = std::get_if<ArgumentFault>(&steps)) {
        return *fault;
    }
    const auto plotFormat = ReadPlotFormat(command.plot);
    if (const auto* fault = std::get_if<ArgumentFault>(&plotFormat)) {
        return *fault;
    }
    // Stored before the remaining reads; on a later fault the caller returns at once, so a
    // half-filled plan is never used.
    plan.plotFormat = std::get<std::optional<PlotFormat>>(plotFormat);
    const auto bulkDensity = ReadBulkDensity(command.bulkDensity, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&bulkDensity)) {
        return *fault;
    }
    // Takes the parameter index found by the first read, together with the other parameter texts
    // of the command.
    const auto range = ReadParameterRange(command.parameters, std::get<std::size_t>(parameter), command.from,
                                          command.to, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&range)) {
        return *fault;
    }
    const ParameterRange& values = std::get<ParameterRange>(range);
    const SweepSpacing spacing = command.logarithmic ? SweepSpacing::Logarithmic : SweepSpacing::Even;
    plan.request = {std::get<std::size_t>(parameter), values.from, values.to, std::get<std::size_t>(steps),
                    values.base, spacing};
    plan.bulkDensity = std::get<std::optional<double>>(bulkDensity);
    // The request is checked as a whole only after every text has read. A logarithmic end that is
    // not positive maps to LogarithmicEnds, and any other fault maps to EqualEnds, both worded
    // with the command-line argument names.
    if (const auto fault = CheckSweepRequest(plan.request)) {
        return Usage(RangeFaultText(*fault == SweepRequestFault::LogarithmicEndNotPositive ? RequestFault::LogarithmicEnds
                                                                                           : RequestFault::EqualEnds,
                                    kArgumentNames));
    }
    return std::nullopt;
}

// Reads the values of the command, then checks them as every front end does.
std::optional<ArgumentFault> PlanSolve(const SolveCommand& command, char decimalSeparator, SolvePlan& plan)
{
    // Reads the parameter, the bulk density, the range and then both targets, stopping at the
    // first fault; the planner below then checks how they combine.
    const auto parameter = ReadRangeParameter(command.parameter, command.parameters, kSolveVerb);
    if (const auto* fault = std::get_if<ArgumentFault>(&parameter)) {
        return *fault;
    }
    const auto bulkDensity = ReadOptionalValue(kArgumentNames.bulkDensity, command.bulkDensity, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&bulkDensity)) {
        return *fault;
    }
    const auto range = ReadParameterRange(command.parameters, std::get<std::size_t>(parameter), command.from,
                                          command.to, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&range)) {
        return *fault;
    }
    const auto target = ReadOptionalValue(kArgumentNames.target, command.target, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&target)) {
        return *fault;
    }
    const auto targetMass = ReadOptionalValue(kArgumentNames.targetMass, command.targetMass, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&targetMass)) {
        return *fault;
    }
    const ParameterRange& values = std::get<ParameterRange>(range);
    // The case number counts from 1 on the command line and from 0 in the question, so case 1
    // becomes index 0.
    const SolveQuestion question{{std::get<std::size_t>(parameter), values.from, values.to, command.caseNumber - 1, 0.0,
                                  values.base, command.logarithmic, command.outsideRange},
                                 std::get<std::optional<double>>(target),
                                 std::get<std::optional<double>>(targetMass),
                                 std::get<std::optional<double>>(bulkDensity)};
    // Qualified so that it reaches the planner in feedzone; the unqualified name would find this
    // function.
    const auto planned = feedzone::PlanSolve(question);
    if (const auto* fault = std::get_if<SolvePlanFault>(&planned)) {
        // The texts outlive the views the words take of them.
        const std::string targetText = command.target.value_or("");
        const std::string massText = command.targetMass.value_or("");
        const std::string densityText = command.bulkDensity.value_or("");
        // A target or density that was not given is handed over as an empty text.
        const TargetTexts given{targetText, massText, densityText};
        return Usage(SolvePlanFaultText(*fault, kArgumentNames, given));
    }
    // The plan is assigned only on success; on a fault it is left as it was.
    plan = std::get<SolvePlan>(planned);
    return std::nullopt;
}

// Computes the sweep and writes its CSV table as it goes; gathers what a plot draws.
std::optional<FileFailure> SweepToCsv(const SweepPlan& plan, TextOutput& output, std::optional<PlotData>& plot)
{
    // Flush is called after each point, so rows reach the output while the sweep runs rather than
    // at its end. The result of Finish is this function's result.
    CsvStream csv(output);
    SweepCsvWriter writer(csv.Text(), plan.request.parameter, plan.bulkDensity);
    RunSweep(plan.request, [&](const SweepPoint& point) {
        writer.Append(point);
        // Present only when a plot format was given, so without a plot no points are kept.
        if (plot) {
            plot->Add(point);
        }
        csv.Flush();
    });
    return csv.Finish();
}

// Writes the output table row by row, handing it on in chunks; the caller
// finishes the output once the input has been read without a failure.
std::optional<FileFailure> BatchToCsv(BatchRun& run, TextOutput& output)
{
    // Rows gather in chunk until it holds at least kCsvChunkBytes and then go out in one write;
    // the first failed write ends the table. The last, shorter chunk is written after the loop,
    // even when it is empty.
    std::string chunk;
    run.WriteHeader(chunk);
    while (run.WriteNextRow(chunk)) {
        if (chunk.size() >= kCsvChunkBytes) {
            if (auto failure = output.Write(chunk)) {
                return failure;
            }
            // Cleared only after a successful write.
            chunk.clear();
        }
    }
    return output.Write(chunk);
}

} // namespace

// With no file name, WriteText writes to streams.out. A failure replaces the given status with the
// one Report returns for it.
ExitStatus PrintOutput(const CommandStreams& streams, std::string_view text, ExitStatus status)
{
    if (const auto failure = WriteText(std::nullopt, text, streams.out)) {
        return Report(streams.err, *failure);
    }
    return status;
}

// The run reads its texts as the window reads its fields, with the locale's
// separator only, and writes the report with it: a text given with "." is
// handed over as the window would hold it, so that the report is the window's.
ExitStatus RunReportCommand(const ReportCommand& command, char decimalSeparator, const CommandStreams& streams)
{
    ParameterTexts texts = LocalTexts(command.parameters, decimalSeparator);
    for (std::string& text : texts) {
        text = LocaleNumberText(text, decimalSeparator);
    }
    return RunReport(command.output, texts, decimalSeparator, streams.err);
}

ExitStatus RunSweepCommand(const SweepCommand& command, char decimalSeparator, const CommandStreams& streams)
{
    SweepPlan plan;
    if (const auto fault = PlanSweep(command, decimalSeparator, plan)) {
        return Report(streams.err, *fault);
    }
    // With varied parameters the whole sweep goes to RunVariedSweep with the checked plan, and the
    // plain CSV path below is skipped.
    if (!command.vary.empty()) {
        return RunVariedSweep(command, plan.request, plan.bulkDensity, plan.plotFormat, decimalSeparator, streams);
    }
    // Opened only after the plan has been checked, so a faulty command never opens it.
    auto output = TextOutput::Open(command.csv, streams.out);
    if (const auto* failure = std::get_if<FileFailure>(&output)) {
        return Report(streams.err, *failure);
    }
    std::optional<PlotData> plot;
    if (plan.plotFormat) {
        // The plot spans the same ends, step count and spacing as the request, so its points line
        // up with the CSV rows.
        plot.emplace(plan.request.from, plan.request.to, plan.request.steps, plan.request.spacing);
    }
    if (const auto failure = SweepToCsv(plan, std::get<TextOutput>(output), plot)) {
        return Report(streams.err, *failure);
    }
    // The plot is written only after the whole CSV has been written without a failure; a CSV
    // failure leaves no plot.
    if (plot) {
        plot->Finish();
        if (const auto failure = WriteSweepPlot(*command.plot, *plan.plotFormat, plan.request.parameter, *plot)) {
            return Report(streams.err, *failure);
        }
    }
    return ExitStatus::Success;
}

ExitStatus RunSolveCommand(const SolveCommand& command, char decimalSeparator, const CommandStreams& streams)
{
    SolvePlan plan;
    if (const auto fault = PlanSolve(command, decimalSeparator, plan)) {
        return Report(streams.err, *fault);
    }
    // Solve returns either a Solution or a NoSolution that tells what it saw.
    const auto result = Solve(plan.request);
    if (const auto* seen = std::get_if<NoSolution>(&result)) {
        // When solutions were found only outside the physical range, the hint points to --any: an
        // outsideSolutions of 2 adds it, and 0 adds nothing.
        const std::string hint = seen->outsideSolutions > 0 ? " (--any accepts values outside the physical range)" : "";
        return Report(streams.err, ArgumentFault{ExitStatus::NoSolution, NoSolutionMessage(plan.request, *seen, plan.bulkDensity) + hint});
    }
    const Solution& solution = std::get<Solution>(result);
    return PrintOutput(streams, command.json ? FormatSolutionJson(plan.request, solution, plan.bulkDensity)
                                    : FormatSolutionText(plan.request, solution, plan.bulkDensity),
                       ExitStatus::Success);
}

ExitStatus RunBatchCommand(const BatchCommand& command, const CommandStreams& streams)
{
    // The input is opened and its header read before the output opens, so an input that is
    // rejected never opens the output.
    auto opened = TextInput::Open(command.input);
    if (const auto* failure = std::get_if<FileFailure>(&opened)) {
        return Report(streams.err, *failure);
    }
    TextInput& input = std::get<TextInput>(opened);
    // The reader pulls its bytes through input.Read; read errors are looked up afterwards through
    // input.Failure.
    CsvRecordReader reader([&input](char* buffer, std::size_t size) { return input.Read(buffer, size); });
    std::optional<BatchRun> run;
    try {
        run.emplace(reader);
    } catch (const BatchHeaderError& error) {
        if (input.Failure()) {
            return Report(streams.err, *input.Failure());
        }
        return Report(streams.err, ArgumentFault{ExitStatus::InputRejected, command.input + ": " + error.what()});
    }
    auto output = TextOutput::Open(command.output, streams.out, &input);
    if (const auto* failure = std::get_if<FileFailure>(&output)) {
        return Report(streams.err, *failure);
    }
    if (const auto failure = BatchToCsv(*run, std::get<TextOutput>(output))) {
        return Report(streams.err, *failure);
    }
    // A read error is checked before Finish, so a table cut short by it is not finished.
    if (input.Failure()) {
        return Report(streams.err, *input.Failure());
    }
    if (const auto failure = std::get<TextOutput>(output).Finish()) {
        return Report(streams.err, *failure);
    }
    // Rows that are not ok don't stop the run; once the table is finished they give SomeRowsNotOk
    // and one line with both counts.
    if (run->RowsNotOk() > 0) {
        streams.err << kProgramName << ": " << CountText(run->RowsNotOk()) << " of " << CountText(run->Rows())
                  << " rows not ok\n";
        return ExitStatus::SomeRowsNotOk;
    }
    return ExitStatus::Success;
}

ExitStatus RunLimitsCommand(const LimitsCommand& command, char decimalSeparator, const CommandStreams& streams)
{
    // Read before the parameters, so a bad bulk density is reported first.
    const auto bulkDensity = ReadBulkDensity(command.bulkDensity, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&bulkDensity)) {
        return Report(streams.err, *fault);
    }
    // All parameter texts, with defaults where none was given, must read for the zone report to be
    // made.
    const auto params = ReadParameters(LocalTexts(command.parameters, decimalSeparator), decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&params)) {
        return Report(streams.err, *fault);
    }
    const ZoneReport report =
        MakeZoneReport(std::get<OperatingParameters>(params), std::get<std::optional<double>>(bulkDensity));
    return PrintOutput(streams, command.json ? LimitsJson(report) : LimitsText(report), ExitStatus::Success);
}

ExitStatus RunCommand(const Command& command, char decimalSeparator, const CommandStreams& streams)
{
    // One call per command type of the variant; std::visit does not compile if any type lacks one.
    struct Runner {
        char decimalSeparator;
        const CommandStreams& streams;

        ExitStatus operator()(const BatchCommand& batch) const { return RunBatchCommand(batch, streams); }
        ExitStatus operator()(const ReportCommand& report) const { return RunReportCommand(report, decimalSeparator, streams); }
        ExitStatus operator()(const SweepCommand& sweep) const { return RunSweepCommand(sweep, decimalSeparator, streams); }
        ExitStatus operator()(const SolveCommand& solve) const { return RunSolveCommand(solve, decimalSeparator, streams); }
        ExitStatus operator()(const LimitsCommand& limits) const { return RunLimitsCommand(limits, decimalSeparator, streams); }
        ExitStatus operator()(const SensitivityCommand& sensitivity) const
        {
            return RunSensitivityCommand(sensitivity, decimalSeparator, streams);
        }
        ExitStatus operator()(const MapCommand& map) const { return RunMapCommand(map, decimalSeparator, streams); }
        ExitStatus operator()(const UncertaintyCommand& uncertainty) const
        {
            return RunUncertaintyCommand(uncertainty, decimalSeparator, streams);
        }
    };
    return std::visit(Runner{decimalSeparator, streams}, command);
}

} // namespace feedzone::cli
