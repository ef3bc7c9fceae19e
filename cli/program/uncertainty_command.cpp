/*
 * Parses the sampling options shared by the uncertainty command and by a sweep with --vary, checks
 * them and runs the draws. ReadSampling turns the --vary, --samples, --seed and --sobol texts into
 * an UncertaintyRequest, and the caller adds the base parameters afterwards. RunUncertaintyCommand
 * opens an optional CSV and streams each chunk of results into it as RunUncertainty produces them.
 * It then draws an optional histogram for one case and prints a text or JSON summary.
 * RunVariedSweep instead reruns one request at every sweep point, with that point's parameters as
 * its base, and adds each point's spread to the CSV and plot. Each fault is reported on the error
 * stream, and its exit status is returned before any later step runs.
 */
#include "cli/program/uncertainty_command.h"

#include "analysis/derived_quantities.h"
#include "analysis/uncertainty.h"
#include "output/sweep_csv.h"
#include "output/uncertainty_csv.h"
#include "output/uncertainty_report.h"
#include "figures/uncertainty_histogram.h"
#include "cli/plot/uncertainty_plot.h"
#include "cli/program/command_arguments.h"
#include "cli/program/csv_stream.h"
#include "cli/program/parameter_options.h"
#include "cli/program/text_files.h"
#include "messages/quoted_text.h"
#include "messages/request_text.h"
#include "messages/uncertainty_text.h"
#include "model/number_text.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>
#include <string_view>
#include <variant>

namespace feedzone::cli {

namespace {

// The option names that UncertaintyFaultText uses in its fault messages.
constexpr UncertaintyArgumentNames kNames{"--vary PARAM=DIST", "--samples"};
// Empty pieces are kept: "uniform::0.9" gives "uniform", "" and "0.9", and an empty text gives one
// empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // For the last piece end is npos, so end - start is huge and substr stops at the end of
        // the text.
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

// One --vary PARAM=DIST: a parameter not also given as an option, a known
// distribution and its numbers.
std::variant<VariedParameter, ArgumentFault> ReadVaried(std::string_view text, const ParameterArguments& arguments,
                                                       char decimalSeparator)
{
    // The first '=' splits the name from the distribution: "fbc=uniform:0.6:0.9" gives "fbc" and
    // "uniform:0.6:0.9".
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return Usage("--vary " + QuotedText(text) + " must be PARAM=DIST, as fbc=uniform:0.6:0.9");
    }
    const std::string_view name = text.substr(0, equals);
    const std::optional<std::size_t> parameter = FindParameter(name);
    if (!parameter) {
        return Usage(UnknownVariedParameterText(name));
    }
    // A parameter cannot be set as an option and varied at once, since the drawn values would
    // replace the given one.
    if (arguments.given[*parameter]) {
        return Usage(OptionText(kParameters[*parameter]) + " cannot be given while " +
                     std::string(kParameters[*parameter].optionName) + " is varied");
    }
    // Split returns at least one piece, so front() always has an element, even for "fbc=".
    const std::vector<std::string_view> pieces = Split(text.substr(equals + 1), ':');
    const std::optional<DistributionKind> kind = DistributionKindNamed(pieces.front());
    if (!kind) {
        return Usage(UnknownDistributionText(*parameter, pieces.front()));
    }
    // The pieces after the kind name are its values. "triangular:0.6:0.7" has 2 values where the
    // footer's triangular:LO:MODE:HI takes 3.
    if (pieces.size() - 1 != DistributionValueCount(*kind)) {
        return Usage(DistributionValueCountText(*parameter, *kind, pieces.size() - 1));
    }
    // values[i - 1] is filled from pieces[i], in the order the text gives them.
    VariedParameter varied{*parameter, {*kind, {}}};
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        // Each value is read like any number on the command line, with the locale's separator, and
        // a fault names the option as "--vary fbc".
        const auto value = ReadValue("--vary " + std::string(name), pieces[i], decimalSeparator);
        if (const auto* fault = std::get_if<ArgumentFault>(&value)) {
            return *fault;
        }
        varied.distribution.values[i - 1] = std::get<double>(value);
    }
    return varied;
}

// from_chars must consume the whole text. "1000" gives 1000, while "1e3", " 5", "" and a value
// beyond Whole give nothing. An unsigned Whole also refuses "-5".
template <typename Whole>
std::optional<Whole> ReadWhole(std::string_view text)
{
    Whole value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The members refer to the command's own option storage, so a SamplingTexts must not outlive the
// command. defaultSamples differs between the uncertainty command and the sweep.
struct SamplingTexts {
    const std::vector<std::string>& vary;
    const std::optional<std::string>& samples;
    const std::optional<std::string>& seed;
    bool sobol;
    std::size_t defaultSamples;
};

// The request's draws from the options; the base is left to the caller.
std::variant<UncertaintyRequest, ArgumentFault> ReadSampling(const SamplingTexts& texts,
                                                            const ParameterArguments& arguments,
                                                            char decimalSeparator)
{
    UncertaintyRequest request;
    for (const std::string& text : texts.vary) {
        const auto varied = ReadVaried(text, arguments, decimalSeparator);
        if (const auto* fault = std::get_if<ArgumentFault>(&varied)) {
            return *fault;
        }
        request.vary.push_back(std::get<VariedParameter>(varied));
    }
    // The command's default is used unless --samples is given.
    request.samples = texts.defaultSamples;
    if (texts.samples) {
        // Only the number's form is checked here. A whole number outside the allowed range passes
        // and is refused later by CheckRequest.
        const auto samples = ReadWhole<std::size_t>(*texts.samples);
        if (!samples) {
            return Usage("--samples must be a whole number from " + CountText(kMinUncertaintySamples) + " to " +
                         CountText(kMaxUncertaintySamples) + ", not " + QuotedText(*texts.samples));
        }
        request.samples = *samples;
    }
    // Without --seed, the seed keeps whatever UncertaintyRequest starts with.
    if (texts.seed) {
        const auto seed = ReadWhole<std::uint64_t>(*texts.seed);
        if (!seed) {
            return Usage("--seed must be a whole number from 0 to " +
                         CountText(std::numeric_limits<std::uint64_t>::max()) + ", not " + QuotedText(*texts.seed));
        }
        request.seed = *seed;
    }
    request.sequence = texts.sobol ? UnitSequence::Sobol : UnitSequence::Random;
    return request;
}

// Turns a fault found by CheckUncertaintyRequest into a usage fault whose text names the options
// through kNames.
std::optional<ArgumentFault> CheckRequest(const UncertaintyRequest& request)
{
    if (const auto fault = CheckUncertaintyRequest(request)) {
        return Usage(UncertaintyFaultText(*fault, request, kNames));
    }
    return std::nullopt;
}


} // namespace

// The callbacks capture samples and seed by reference, so both must outlive the parse. Values are
// stored as text and read later with the locale's separator and this program's messages.
// --samples, --seed and --sobol each need --vary.
void AddSamplingOptions(CLI::App& command, std::vector<std::string>& vary, std::optional<std::string>& samples,
                        std::optional<std::string>& seed, bool& sobol, std::size_t defaultSamples)
{
    // allow_extra_args(false) makes each --vary take exactly one PARAM=DIST, so several varied
    // parameters need --vary repeated.
    CLI::Option* varyOption =
        command.add_option("--vary", vary,
                           "PARAM=DIST, repeatable: draw PARAM from uniform:LO:HI, triangular:LO:MODE:HI or normal:MEAN:SD")
            ->type_name("PARAM=DIST")
            ->allow_extra_args(false);
    command.add_option_function<std::string>("--samples", [&samples](const std::string& value) { samples = value; },
                                             "number of samples, " + CountText(kMinUncertaintySamples) + " to " +
                                                 CountText(kMaxUncertaintySamples) + ", default " +
                                                 CountText(defaultSamples))
        ->type_name("N")
        ->needs(varyOption);
    command.add_option_function<std::string>("--seed", [&seed](const std::string& value) { seed = value; },
                                             "seed of the draws, a whole number, default " +
                                                 CountText(kDefaultUncertaintySeed))
        ->type_name("S")
        ->needs(varyOption);
    command.add_flag("--sobol", sobol, "draw from a Sobol sequence, shifted at random by the seed")->needs(varyOption);
}

std::string UncertaintyFooter()
{
    return "Each --vary draws one parameter; the others keep their values. uniform takes\n"
           "values from LO to HI, triangular from LO to HI peaking at MODE, normal around\n"
           "MEAN with standard deviation SD, cut off at the parameter's lower bound in the\n"
           "physical range (0 for lengths, speed and frictions, 1 for PR): the draws spread\n"
           "over the part above it, none is thrown away. A uniform or triangular draw below\n"
           "the bound counts where its run ends: faulted where the model faults, else\n"
           "outside the range.\n"
           "\n"
           "Sample i draws the same values on every run, machine and thread count, and in\n"
           "the Python module and the page: from a counter-based generator (Threefry) keyed\n"
           "by the seed, the sample and the parameter, or with --sobol from the i-th point\n"
           "of a Sobol sequence, shifted modulo 1 by an offset per parameter drawn from the\n"
           "seed (a Cranley-Patterson rotation), which converges faster for smooth outputs.\n"
           "\n"
           "Every sample counts once: faulted (the model faults), rejected (Case 1 output\n"
           "negative), invalid (completes outside the physical range) or completed. mean,\n"
           "sd (n - 1), P5, P50 and P95 (numpy.percentile's linear interpolation) are taken\n"
           "over the completed samples; kg/h = Q * RHO * 3.6. The outputs of the completed\n"
           "samples are kept: 32 bytes a sample. The exit status is 0 whatever the samples'\n"
           "endings.\n"
           "\n"
           "Example:\n"
           "  feedzone-cli uncertainty --vary fbc=uniform:0.6:0.9 --vary fs=normal:0.25:0.03";
}

std::string VariedSweepFooter()
{
    return "With --vary, every point of the sweep draws the same samples (--samples, default\n"
           "1000, --seed, --sobol) as uncertainty does; the CSV adds each case's P5, P50 and\n"
           "P95 over the completed samples and their count, and the plot a band from P5 to\n"
           "P95 around each case's median. The swept parameter cannot be varied.";
}

ExitStatus RunUncertaintyCommand(const UncertaintyCommand& command, char decimalSeparator,
                                 const CommandStreams& streams)
{
    // Faults are checked in a fixed order before any file is opened: sampling options, the
    // request, the plot format, the bulk density, then the base parameters.
    const SamplingTexts texts{command.vary, command.samples, command.seed, command.sobol, kDefaultUncertaintySamples};
    auto read = ReadSampling(texts, command.parameters, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&read)) {
        return Report(streams.err, *fault);
    }
    UncertaintyRequest& request = std::get<UncertaintyRequest>(read);
    // CheckRequest runs before request.base is set, so it judges the draws and counts alone.
    if (const auto fault = CheckRequest(request)) {
        return Report(streams.err, *fault);
    }
    const auto plotFormat = ReadPlotFormat(command.plot);
    if (const auto* fault = std::get_if<ArgumentFault>(&plotFormat)) {
        return Report(streams.err, *fault);
    }
    const auto bulkDensity = ReadBulkDensity(command.bulkDensity, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&bulkDensity)) {
        return Report(streams.err, *fault);
    }
    const auto base = ReadParameters(LocalTexts(command.parameters, decimalSeparator), decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&base)) {
        return Report(streams.err, *fault);
    }
    request.base = std::get<OperatingParameters>(base);
    // bulkDensity has already been checked to hold no fault, so this get cannot throw.
    const std::optional<double> density = std::get<std::optional<double>>(bulkDensity);

    // The CSV is opened before sampling, so a file that cannot be opened stops the command before
    // any sample is run.
    std::optional<TextOutput> csvOutput;
    if (command.csv) {
        auto opened = TextOutput::Open(command.csv, streams.out);
        if (const auto* failure = std::get_if<FileFailure>(&opened)) {
            return Report(streams.err, *failure);
        }
        csvOutput.emplace(std::move(std::get<TextOutput>(opened)));
    }
    std::optional<CsvStream> csv;
    std::optional<UncertaintyCsvWriter> writer;
    if (csvOutput) {
        // The CsvStream refers to the TextOutput held in csvOutput, and the writer writes through
        // the stream's text, so all three must stay alive and in place for the run.
        csv.emplace(*csvOutput);
        writer.emplace(csv->Text(), request, density);
    }
    // Each chunk is appended and flushed as it arrives, so the CSV grows during the run. Without
    // --csv the chunks are only passed by.
    UncertaintyResult result = RunUncertainty(request, WithThreads(0), [&](const UncertaintyChunk& chunk) {
        if (writer) {
            writer->Append(chunk);
            csv->Flush();
        }
    });
    // A CSV that cannot be finished is reported before any plot is drawn, and the TextOutput's
    // destructor removes its temporary file.
    if (csv) {
        if (const auto failure = csv->Finish()) {
            return Report(streams.err, *failure);
        }
    }
    if (const std::optional<PlotFormat> format = std::get<std::optional<PlotFormat>>(plotFormat)) {
        // command.plotCase counts cases from 1, so case 1 is index 0 of result.cases and
        // result.completedQ.
        const std::size_t caseIndex = command.plotCase - 1;
        // The histogram covers only that case's completed samples.
        const Histogram histogram = HistogramOf(result.completedQ[caseIndex], result.cases[caseIndex]);
        if (const auto failure = WriteUncertaintyPlot(*command.plot, *format, caseIndex, histogram)) {
            return Report(streams.err, *failure);
        }
    }
    // The summary goes to standard output last. The exit status is Success whatever the samples'
    // endings were.
    return PrintOutput(streams, command.json ? UncertaintyJson(request, result, density)
                                             : UncertaintyText(request, result, density),
                       ExitStatus::Success);
}

ExitStatus RunVariedSweep(const SweepCommand& command, const SweepRequest& sweep,
                          std::optional<double> bulkDensity, std::optional<PlotFormat> plotFormat,
                          char decimalSeparator, const CommandStreams& streams)
{
    const SamplingTexts texts{command.vary, command.samples, command.seed, command.sobol, kDefaultSweepSamples};
    auto read = ReadSampling(texts, command.parameters, decimalSeparator);
    if (const auto* fault = std::get_if<ArgumentFault>(&read)) {
        return Report(streams.err, *fault);
    }
    UncertaintyRequest& request = std::get<UncertaintyRequest>(read);
    // The swept parameter is refused before CheckRequest, so this message comes first.
    for (const VariedParameter& varied : request.vary) {
        if (varied.parameter == sweep.parameter) {
            return Report(streams.err, Usage(std::string(kParameters[sweep.parameter].optionName) +
                                             " cannot be varied while it is swept"));
        }
    }
    if (const auto fault = CheckRequest(request)) {
        return Report(streams.err, *fault);
    }
    // An absent command.csv opens the given standard output.
    auto opened = TextOutput::Open(command.csv, streams.out);
    if (const auto* failure = std::get_if<FileFailure>(&opened)) {
        return Report(streams.err, *failure);
    }
    CsvStream csv(std::get<TextOutput>(opened));
    SweepCsvWriter writer(csv.Text(), sweep.parameter, bulkDensity, true);
    std::optional<PlotData> plot;
    if (plotFormat) {
        // The plot's x range and spacing come from the sweep itself.
        plot.emplace(sweep.from, sweep.to, sweep.steps, sweep.spacing);
    }
    // Each point overwrites request.base and reruns the whole sampling with the same seed. The
    // work is points × samples model runs.
    RunSweep(sweep, [&](const SweepPoint& point) {
        request.base = point.params;
        // No chunk callback is given here; each point's spread goes straight to the CSV row and
        // the plot.
        const UncertaintyResult spread = RunUncertainty(request, WithThreads(0));
        writer.Append(point, &spread);
        csv.Flush();
        if (plot) {
            plot->Add(point);
            plot->AddSpread(spread.cases);
        }
    });
    // The CSV is finished before the plot is written, so a CSV failure leaves no plot.
    if (const auto failure = csv.Finish()) {
        return Report(streams.err, *failure);
    }
    if (plot) {
        // The plot is finished only after every point has been added.
        plot->Finish();
        if (const auto failure = WriteSweepPlot(*command.plot, *plotFormat, sweep.parameter, *plot)) {
            return Report(streams.err, *failure);
        }
    }
    return ExitStatus::Success;
}

} // namespace feedzone::cli
