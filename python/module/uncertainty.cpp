// An uncertainty run as feedzone-cli uncertainty makes it: the distributions
// and the request checked in its words (ValueError), the samples drawn and
// evaluated with the GIL released and stopped by Ctrl-C, and the summary as a dict with the keys and
// values of --format json, with every sample's drawn values, outputs and codes
// as new arrays.
#include "python/module/arrays.h"
#include "python/module/interruptible.h"
#include "python/module/parameters.h"
#include "python/module/registration.h"
#include "python/module/run_status_code.h"
#include "python/module/values.h"

#include "analysis/derived_quantities.h"
#include "analysis/uncertainty.h"
#include "messages/uncertainty_text.h"
#include "model/number_text.h"
#include "model/parameter_table.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace feedzone::python {

namespace {

namespace py = pybind11;

// The names the request check uses in its messages for the vary and samples arguments. The first
// is written as an example vary argument, so a message shows the argument's form.
constexpr UncertaintyArgumentNames kNames{"vary={'fbc': ('uniform', 0.6, 0.9)}", "samples"};

// A varied parameter as the package hands it over: its index, the
// distribution's name and its numbers.
using VaryArgument = std::tuple<std::size_t, std::string, std::vector<double>>;

// The distribution's name is checked before the count of numbers, because the count a distribution
// needs depends on its kind.
VariedParameter VariedOf(const VaryArgument& argument)
{
    const auto& [parameter, name, values] = argument;
    const std::optional<DistributionKind> kind = DistributionKindNamed(name);
    if (!kind) {
        throw py::value_error(UnknownDistributionText(parameter, name));
    }
    // A list of the wrong length raises instead of being cut or padded, so the copy below always
    // takes exactly DistributionValueCount(kind) numbers.
    if (values.size() != DistributionValueCount(*kind)) {
        throw py::value_error(DistributionValueCountText(parameter, *kind, values.size()));
    }
    VariedParameter varied{parameter, {*kind, {}}};
    std::copy(values.begin(), values.end(), varied.distribution.values.begin());
    return varied;
}

// Example: 250 completed of 1000 samples gives 0.25.
double Share(std::size_t count, std::size_t samples)
{
    return static_cast<double>(count) / static_cast<double>(samples);
}

py::dict SummaryDict(const UncertaintyRequest& request, const UncertaintyResult& result,
                     std::optional<double> bulkDensity)
{
    py::dict summary;
    summary["samples"] = request.samples;
    summary["seed"] = request.seed;
    summary["sobol"] = request.sequence == UnitSequence::Sobol;
    py::list vary;
    // Varied parameters are listed in table order through VariedInTableOrder, not in the order the
    // vary argument gave them.
    for (const VariedParameter& varied : VariedInTableOrder(request)) {
        const Distribution& distribution = varied.distribution;
        py::list values;
        // Only the kind's own count of values is listed. The rest of the values array does not
        // appear in the dict.
        for (std::size_t i = 0; i < DistributionValueCount(distribution.kind); ++i) {
            values.append(NumberOrNone(distribution.values[i]));
        }
        py::dict item;
        item["param"] = py::str(std::string(kParameters[varied.parameter].optionName));
        item["distribution"] = py::str(std::string(kDistributionNames[static_cast<std::size_t>(distribution.kind)]));
        item["values"] = values;
        vary.append(item);
    }
    summary["vary"] = vary;
    py::dict shares;
    // Each tally is written twice: as a count at the summary's top level, and as its share of the
    // requested samples under shares.
    for (const auto& [name, count] : {std::pair{"completed", result.completed}, std::pair{"faulted", result.faulted},
                                      std::pair{"rejected", result.rejected}, std::pair{"invalid", result.invalid}}) {
        summary[name] = count;
        shares[name] = NumberOrNone(Share(count, request.samples));
    }
    summary["shares"] = shares;
    summary["bulk_density"] = NumberOrNone(bulkDensity);
    py::list cases;
    for (std::size_t c = 0; c < result.cases.size(); ++c) {
        const SampleSummary& statistics = result.cases[c];
        py::dict row;
        row["case"] = c + 1;
        row["count"] = statistics.count;
        row["mean"] = NumberOrNone(statistics.mean);
        row["sd"] = NumberOrNone(statistics.sd);
        row["p5"] = NumberOrNone(statistics.p5);
        row["p50"] = NumberOrNone(statistics.p50);
        row["p95"] = NumberOrNone(statistics.p95);
        // The mass-flow percentiles exist only when a bulk density is given. A percentile that is
        // not finite is passed on unconverted, and NumberOrNone then turns it into None.
        if (bulkDensity) {
            for (const auto& [name, value] : {std::pair{"kg_per_h_p5", statistics.p5},
                                              std::pair{"kg_per_h_p50", statistics.p50},
                                              std::pair{"kg_per_h_p95", statistics.p95}}) {
                row[name] = NumberOrNone(std::isfinite(value) ? MassOutput(value, *bulkDensity) : value);
            }
        }
        cases.append(row);
    }
    summary["cases"] = cases;
    return summary;
}

// (the summary, drawn values (varied x samples, in table order), Q
// (samples x 4), run status codes, validity codes, fate codes).
py::tuple Uncertainty(const std::vector<VaryArgument>& vary, std::size_t samples, std::uint64_t seed, bool sobol,
                      std::optional<double> bulkDensity, const ParameterValues& base, unsigned threads)
{
    // Each vary entry is converted first, so an unknown distribution or a wrong count of numbers
    // raises before the request as a whole is checked.
    UncertaintyRequest request;
    for (const VaryArgument& argument : vary) {
        request.vary.push_back(VariedOf(argument));
    }
    request.samples = samples;
    request.seed = seed;
    request.sequence = sobol ? UnitSequence::Sobol : UnitSequence::Random;
    request.base = ParameterSet(base);
    if (const auto fault = CheckUncertaintyRequest(request)) {
        throw py::value_error(UncertaintyFaultText(*fault, request, kNames));
    }
    // The bulk density is checked after the request, so a request fault is reported first when
    // both are wrong. Neither check comes after any array is allocated.
    if (bulkDensity && !UsableBulkDensity(*bulkDensity)) {
        throw py::value_error(BulkDensityFaultText(kArgumentNames, ShortestNumberText(*bulkDensity)));
    }
    // All five arrays exist before the run, so the chunk callback can write straight into their
    // buffers. drawn is indexed as d*samples plus the sample, and Q as the sample times
    // kBatchCases plus the case.
    const auto count = static_cast<py::ssize_t>(samples);
    auto drawn = NewArray<double>({static_cast<py::ssize_t>(request.vary.size()), count});
    auto Q = NewArray<double>({count, static_cast<py::ssize_t>(kBatchCases)});
    auto runStatus = NewArray<std::uint8_t>({count});
    auto validity = NewArray<std::uint8_t>({count});
    auto fate = NewArray<std::uint8_t>({count});
    double* drawnData = drawn.mutable_data();
    double* QData = Q.mutable_data();
    std::uint8_t* runData = runStatus.mutable_data();
    std::uint8_t* validityData = validity.mutable_data();
    std::uint8_t* fateData = fate.mutable_data();
    UncertaintyResult result;
    // The GIL stays released for the whole run, so the callback touches only raw buffers and never
    // a Python object. On Ctrl-C, RunInterruptibly raises after the run ends, and nothing is
    // returned.
    RunInterruptibly(threads, [&](const RunControl& control) {
        result = RunUncertainty(request, control, [&](const UncertaintyChunk& chunk) {
            for (std::size_t d = 0; d < chunk.drawn.size(); ++d) {
                // Each varied parameter's values for this chunk go into its own row, starting at
                // the chunk's first sample. Example: with samples 1000 and chunk.first 200, row 1
                // starts at element 1200.
                std::copy(chunk.drawn[d].begin(), chunk.drawn[d].end(), drawnData + d * samples + chunk.first);
            }
            // A Q row holds one whole sample, so starting chunk.first samples in means starting
            // chunk.first times kBatchCases elements in.
            std::copy(chunk.Q.begin(), chunk.Q.end(), QData + chunk.first * kBatchCases);
            std::copy(chunk.validity.begin(), chunk.validity.end(), validityData + chunk.first);
            for (std::size_t k = 0; k < chunk.count; ++k) {
                // Example: a kind other than the fault kind is stored as it is. A fault with
                // BatchStatus 1 at stage 0 is stored as kFaultCode itself.
                runData[chunk.first + k] =
                    RunStatusCode(chunk.endingKind[k], chunk.endingFault[k], chunk.endingStage[k]);
                fateData[chunk.first + k] = static_cast<std::uint8_t>(chunk.fate[k]);
            }
        });
    });
    // result is filled inside the run and is read here only after RunInterruptibly has returned
    // without raising.
    return py::make_tuple(SummaryDict(request, result, bulkDensity), drawn, Q, runStatus, validity, fate);
}

} // namespace

void RegisterUncertainty(py::module_& module)
{
    using py::arg;
    module.def("uncertainty", &Uncertainty, arg("vary"), arg("samples"), arg("seed"), arg("sobol"),
               arg("bulk_density"), arg("values"), arg("threads"));
    // Exposes the sample cap that the request check applies as a module attribute, so the package
    // can read it.
    module.attr("max_uncertainty_samples") = kMaxUncertaintySamples;
}

} // namespace feedzone::python
