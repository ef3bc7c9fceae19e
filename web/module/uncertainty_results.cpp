// An uncertainty run on the page: uniform ranges of some parameters (the page
// offers the three frictions), the samples and the seed, checked in
// feedzone-cli's words; the answer holds feedzone-cli uncertainty's JSON
// object, the histogram of a case as feedzone-cli draws it, and, for the
// sweep the page shows, each case's P5, P50 and P95 along it.
#include "web/module/page_api.h"

#include "analysis/sweep.h"
#include "analysis/uncertainty.h"
#include "output/uncertainty_report.h"
#include "figures/uncertainty_histogram.h"
#include "messages/uncertainty_text.h"
#include "model/parameter_table.h"
#include "web/module/page_reading.h"

#include <algorithm>
#include <charconv>
#include <variant>

namespace feedzone::web {

namespace {

// The page answers as the user types: its runs stay this small.
constexpr std::size_t kPageMaxSamples = 100'000;
// The band along a sweep takes at most this many of the sweep's points.
constexpr std::size_t kPageBandPoints = 41;

constexpr UncertaintyArgumentNames kNames{"a range", "samples"};

Json FieldError(std::string message, std::string field)
{
    return Json{{"error", std::move(message)}, {"field", std::move(field)}};
}

template <typename Whole>
std::optional<Whole> ReadWhole(const std::string& text)
{
    Whole value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The request's ranges: [{"parameter", "from", "to"}], both ends empty for a
// parameter that is held. A field is named "vary-<symbol>-from" or "-to".
std::variant<UncertaintyRequest, Json> PlanUncertainty(const Json& parsed)
{
    const ParameterReadings readings = ReadParameters(parsed);
    UncertaintyRequest request;
    const auto vary = parsed.find("vary");
    std::array<bool, kParameterCount> varied{};
    if (vary != parsed.end() && vary->is_array()) {
        for (const Json& range : *vary) {
            const auto parameter = range.find("parameter");
            if (parameter == range.end() || !parameter->is_number_unsigned() || *parameter >= kParameterCount) {
                continue;
            }
            const auto index = parameter->get<std::size_t>();
            const std::string fromText = TextOf(range, "from");
            const std::string toText = TextOf(range, "to");
            if (fromText.empty() && toText.empty()) {
                continue;
            }
            const std::string field = "vary-" + std::string(kParameters[index].optionName);
            const NumberReading from = ReadNumber(fromText);
            if (!from.value) {
                return FieldError("from: " + from.error, field + "-from");
            }
            const NumberReading to = ReadNumber(toText);
            if (!to.value) {
                return FieldError("to: " + to.error, field + "-to");
            }
            request.vary.push_back({index, {DistributionKind::Uniform, {*from.value, *to.value, 0.0}}});
            varied[index] = true;
        }
    }
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        if (!varied[i] && !readings.fields[i].value) {
            return Json{{"error", "the inputs above do not all read"}};
        }
        request.base.*kParameters[i].field = readings.fields[i].value.value_or(0.0);
    }
    const std::optional<std::size_t> samples = ReadWhole<std::size_t>(TextOf(parsed, "samples"));
    if (!samples || *samples < kMinUncertaintySamples || *samples > kPageMaxSamples) {
        return FieldError("samples: a whole number from 1 to " + std::to_string(kPageMaxSamples), "samples");
    }
    request.samples = *samples;
    const std::optional<std::uint64_t> seed = ReadWhole<std::uint64_t>(TextOf(parsed, "seed"));
    if (!seed) {
        return FieldError("seed: a whole number from 0 to 18446744073709551615", "seed");
    }
    request.seed = *seed;
    if (const auto fault = CheckUncertaintyRequest(request)) {
        const std::string field = fault->fault == UncertaintyRequestFault::Distribution
                                      ? "vary-" + std::string(kParameters[fault->parameter].optionName) + "-to"
                                      : std::string();
        return FieldError(UncertaintyFaultText(*fault, request, kNames), field);
    }
    return request;
}

// The sweep the page shows, as its sweep reads it, in fewer points; nothing
// where it does not read, as the sweep says itself.
std::optional<SweepRequest> BandSweep(const Json& parsed, const UncertaintyRequest& request)
{
    const auto sweep = parsed.find("sweep");
    if (sweep == parsed.end() || !sweep->is_object()) {
        return std::nullopt;
    }
    const auto parameter = sweep->find("parameter");
    const NumberReading from = ReadNumber(TextOf(*sweep, "from"));
    const NumberReading to = ReadNumber(TextOf(*sweep, "to"));
    const std::optional<std::size_t> steps = ReadWhole<std::size_t>(TextOf(*sweep, "steps"));
    if (parameter == sweep->end() || !parameter->is_number_unsigned() || *parameter >= kParameterCount ||
        !from.value || !to.value || !steps) {
        return std::nullopt;
    }
    SweepRequest band{parameter->get<std::size_t>(), *from.value, *to.value,
                      std::clamp(*steps, kMinSweepSteps, kPageBandPoints), request.base,
                      sweep->value("log", false) ? SweepSpacing::Logarithmic : SweepSpacing::Even};
    const bool swept = std::any_of(request.vary.begin(), request.vary.end(),
                                   [&band](const VariedParameter& varied) { return varied.parameter == band.parameter; });
    if (swept || CheckSweepRequest(band)) {
        return std::nullopt;
    }
    return band;
}

Json HistogramJson(const Histogram& histogram)
{
    return Json{{"low", histogram.low}, {"width", histogram.width}, {"counts", histogram.counts},
                {"p5", histogram.p5},   {"p50", histogram.p50},     {"p95", histogram.p95}};
}

} // namespace

std::string UncertaintyRequestAnswer(const std::string& request)
{
    const Json parsed = ParseRequest(request);
    auto plan = PlanUncertainty(parsed);
    if (const Json* answer = std::get_if<Json>(&plan)) {
        return answer->dump();
    }
    UncertaintyRequest& uncertainty = std::get<UncertaintyRequest>(plan);
    const BulkDensityReading bulkDensity = ReadBulkDensity(parsed);
    const auto caseIndex = std::clamp<std::size_t>(parsed.value("case", std::size_t{1}), 1, kBatchCases) - 1;
    const UncertaintyResult result = RunUncertainty(uncertainty, WithThreads(1));
    // feedzone-cli's JSON object as it is, ended by its line feed.
    std::string summary = UncertaintyJson(uncertainty, result, bulkDensity.value);
    summary.pop_back();
    Json answer{{"histogram", HistogramJson(HistogramOf(result.completedQ[caseIndex], result.cases[caseIndex]))}};
    if (const std::optional<SweepRequest> sweep = BandSweep(parsed, uncertainty)) {
        Json x = Json::array();
        std::array<Json, kBatchCases> p5;
        std::array<Json, kBatchCases> p50;
        std::array<Json, kBatchCases> p95;
        RunSweep(*sweep, [&](const SweepPoint& point) {
            uncertainty.base = point.params;
            const UncertaintyResult spread = RunUncertainty(uncertainty, WithThreads(1));
            x.push_back(point.value);
            for (std::size_t c = 0; c < kBatchCases; ++c) {
                const SampleSummary& summary = spread.cases[c];
                const bool any = summary.count > 0;
                p5[c].push_back(any ? Json(summary.p5) : Json(nullptr));
                p50[c].push_back(any ? Json(summary.p50) : Json(nullptr));
                p95[c].push_back(any ? Json(summary.p95) : Json(nullptr));
            }
        });
        answer["band"] = Json{{"x", x}, {"p5", p5}, {"p50", p50}, {"p95", p95}};
    }
    std::string text = answer.dump();
    text.insert(1, "\"summary\":" + summary + ",");
    return text;
}

} // namespace feedzone::web
