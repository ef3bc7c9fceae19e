// An uncertainty run as feedzone-cli uncertainty makes it: the distributions
// and the request checked in its words (ValueError), the samples drawn and
// evaluated with the GIL released, and the very JSON object of --format json
// with every sample's drawn values, outputs and codes as new arrays.
#include "python/module/arrays.h"
#include "python/module/parameters.h"
#include "python/module/registration.h"
#include "python/module/run_status_code.h"

#include "analysis/derived_quantities.h"
#include "analysis/uncertainty.h"
#include "output/uncertainty_report.h"
#include "messages/uncertainty_text.h"
#include "model/number_text.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace feedzone::python {

namespace {

namespace py = pybind11;

constexpr UncertaintyArgumentNames kNames{"vary={'fbc': ('uniform', 0.6, 0.9)}", "samples"};

// A varied parameter as the package hands it over: its index, the
// distribution's name and its numbers.
using VaryArgument = std::tuple<std::size_t, std::string, std::vector<double>>;

VariedParameter VariedOf(const VaryArgument& argument)
{
    const auto& [parameter, name, values] = argument;
    const std::optional<DistributionKind> kind = DistributionKindNamed(name);
    if (!kind) {
        throw py::value_error(UnknownDistributionText(parameter, name));
    }
    if (values.size() != DistributionValueCount(*kind)) {
        throw py::value_error(DistributionValueCountText(parameter, *kind, values.size()));
    }
    VariedParameter varied{parameter, {*kind, {}}};
    std::copy(values.begin(), values.end(), varied.distribution.values.begin());
    return varied;
}

// (the JSON object, drawn values (varied x samples, in table order), Q
// (samples x 4), run status codes, validity codes, fate codes).
py::tuple Uncertainty(const std::vector<VaryArgument>& vary, std::size_t samples, std::uint64_t seed, bool sobol,
                      std::optional<double> bulkDensity, const ParameterValues& base, unsigned threads)
{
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
    if (bulkDensity && !UsableBulkDensity(*bulkDensity)) {
        throw py::value_error(BulkDensityFaultText(kArgumentNames, ShortestNumberText(*bulkDensity)));
    }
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
    std::string json;
    {
        py::gil_scoped_release released;
        const UncertaintyResult result = RunUncertainty(request, WithThreads(threads), [&](const UncertaintyChunk& chunk) {
            for (std::size_t d = 0; d < chunk.drawn.size(); ++d) {
                std::copy(chunk.drawn[d].begin(), chunk.drawn[d].end(), drawnData + d * samples + chunk.first);
            }
            std::copy(chunk.Q.begin(), chunk.Q.end(), QData + chunk.first * kBatchCases);
            std::copy(chunk.validity.begin(), chunk.validity.end(), validityData + chunk.first);
            for (std::size_t k = 0; k < chunk.count; ++k) {
                runData[chunk.first + k] =
                    RunStatusCode(chunk.endingKind[k], chunk.endingFault[k], chunk.endingStage[k]);
                fateData[chunk.first + k] = static_cast<std::uint8_t>(chunk.fate[k]);
            }
        });
        json = UncertaintyJson(request, result, bulkDensity);
    }
    return py::make_tuple(json, drawn, Q, runStatus, validity, fate);
}

} // namespace

void RegisterUncertainty(py::module_& module)
{
    using py::arg;
    module.def("uncertainty", &Uncertainty, arg("vary"), arg("samples"), arg("seed"), arg("sobol"),
               arg("bulk_density"), arg("values"), arg("threads"));
    module.def("unknown_varied_parameter", &UnknownVariedParameterText, arg("name"));
    module.attr("max_uncertainty_samples") = kMaxUncertaintySamples;
}

} // namespace feedzone::python
