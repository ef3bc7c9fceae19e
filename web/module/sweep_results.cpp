// A sweep on the page: the four cases' output curves in the pieces and points
// feedzone-cli's plot draws (broken at singular points, thinned to its
// columns), the ranges its plot shades, both axes with their ticks, and its
// CSV table.
#include "web/module/page_api.h"

#include "analysis/derived_quantities.h"
#include "analysis/sweep.h"
#include "figures/map_picture.h"
#include "figures/plot_ranges.h"
#include "model/number_text.h"
#include "output/sweep_csv.h"
#include "model/parameter_table.h"
#include "web/module/css_colour.h"
#include "web/module/page_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <variant>

namespace feedzone::web {

namespace {

// The page draws every point; more than this would keep it from keeping up with typing.
constexpr std::size_t kPageMaxSweepSteps = 20'001;

struct SweepPlan {
    SweepRequest request;
    std::optional<double> bulkDensity;
};

Json Error(std::string message)
{
    return Json{{"error", std::move(message)}};
}

// The request read and checked, or the answer that says why it cannot run.
std::variant<SweepPlan, Json> PlanSweep(const Json& parsed)
{
    const ParameterReadings readings = ReadParameters(parsed);
    const BulkDensityReading bulkDensity = ReadBulkDensity(parsed);
    const auto parameter = parsed.find("parameter");
    if (parameter == parsed.end() || !parameter->is_number_unsigned() || *parameter >= kParameterCount) {
        return Error("choose the parameter to sweep");
    }
    SweepPlan plan;
    plan.request.parameter = parameter->get<std::size_t>();
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        if (i != plan.request.parameter && !readings.fields[i].value) {
            return Error("the inputs above do not all read");
        }
        plan.request.base.*kParameters[i].field = readings.fields[i].value.value_or(0.0);
    }
    if (!bulkDensity.error.empty()) {
        return Error("the bulk density does not read");
    }
    plan.bulkDensity = bulkDensity.value;
    const NumberReading from = ReadNumber(TextOf(parsed, "from"));
    if (!from.value) {
        return Json{{"error", "from: " + from.error}, {"field", "from"}};
    }
    const NumberReading to = ReadNumber(TextOf(parsed, "to"));
    if (!to.value) {
        return Json{{"error", "to: " + to.error}, {"field", "to"}};
    }
    const std::optional<std::uint64_t> steps = ReadWholeNumber(TextOf(parsed, "steps"));
    const bool stepsRead = steps && *steps <= kPageMaxSweepSteps;
    plan.request.from = *from.value;
    plan.request.to = *to.value;
    plan.request.steps = stepsRead ? static_cast<std::size_t>(*steps) : 0;
    plan.request.spacing = parsed.value("log", false) ? SweepSpacing::Logarithmic : SweepSpacing::Even;
    const auto fault = CheckSweepRequest(plan.request);
    if (!stepsRead || fault == SweepRequestFault::StepsOutOfRange) {
        return Json{{"error", "points: a whole number from " + std::to_string(kMinSweepSteps) + " to " +
                                  std::to_string(kPageMaxSweepSteps)},
                    {"field", "steps"}};
    }
    if (fault == SweepRequestFault::EqualEnds) {
        return Json{{"error", "from and to must differ"}, {"field", "to"}};
    }
    if (fault == SweepRequestFault::LogarithmicEndNotPositive) {
        return Json{{"error", "a logarithmic sweep needs from and to above 0"}, {"field", "from"}};
    }
    return plan;
}

// An axis of the plot: its ends, whether it is logarithmic, and its ticks,
// each at its fraction of the axis with its label, by the rules of the map's
// and feedzone-cli's axes; a range too narrow for a logarithm is shown evenly.
Json AxisJson(const MapAxis& axis)
{
    double low = std::min(axis.from, axis.to);
    double high = std::max(axis.from, axis.to);
    const bool logarithmic = axis.spacing == SweepSpacing::Logarithmic && !IsNarrowRange(low, high);
    if (!logarithmic) {
        const EvenAxisScale even = EvenAxisScaleOver(low, high);
        low = even.low;
        high = even.high;
    }
    Json ticks = Json::array();
    for (const MapAxisScale::Tick& tick : MapAxisScale(axis).Ticks()) {
        ticks.push_back({{"at", tick.fraction}, {"label", tick.label}});
    }
    return Json{{"low", low}, {"high", high}, {"log", logarithmic}, {"ticks", std::move(ticks)}};
}

// The output axis: its ends and a tick at every whole multiple of its
// interval; with a bulk density, the mass output at the same places.
Json OutputAxisJson(const EvenAxisScale& scale, std::optional<double> bulkDensity)
{
    const auto shown = [bulkDensity](double Q) { return bulkDensity ? MassOutput(Q, *bulkDensity) : Q; };
    Json ticks = Json::array();
    const double span = scale.high - scale.low;
    for (double k = std::ceil(scale.low / scale.tickInterval); k * scale.tickInterval <= scale.high; k += 1.0) {
        // 0 rather than -0 where a tick lands on zero.
        const double value = k * scale.tickInterval == 0.0 ? 0.0 : k * scale.tickInterval;
        ticks.push_back({{"at", (value - scale.low) / span}, {"label", MapLabelText(shown(value))}});
    }
    return Json{{"low", shown(scale.low)}, {"high", shown(scale.high)}, {"log", false}, {"ticks", std::move(ticks)}};
}

} // namespace

std::string SweepRequestAnswer(const std::string& request, const PageProgress& progress)
{
    const auto plan = PlanSweep(ParseRequest(request));
    if (const Json* answer = std::get_if<Json>(&plan)) {
        return answer->dump();
    }
    const SweepRequest& sweep = std::get<SweepPlan>(plan).request;
    const std::optional<double> bulkDensity = std::get<SweepPlan>(plan).bulkDensity;
    PlotData plot(sweep.from, sweep.to, sweep.steps, sweep.spacing);
    RunSweep(sweep, [&plot](const SweepPoint& point) { plot.Add(point); }, RunControl{1, nullptr, progress});
    plot.Finish();
    Json cases = Json::array();
    for (std::size_t c = 0; c < kConveyingCases.size(); ++c) {
        Json segments = Json::array();
        for (const CurveSegment& segment : plot.Curve(c)) {
            Json x = Json::array();
            Json Q = Json::array();
            for (const CurvePoint& point : segment) {
                x.push_back(point.x);
                Q.push_back(point.Q);
            }
            segments.push_back({{"x", std::move(x)}, {"Q", std::move(Q)}});
        }
        cases.push_back(std::move(segments));
    }
    Json ranges = Json::array();
    for (const ShadedRange& range : plot.Ranges()) {
        ranges.push_back({{"from", range.from},
                          {"to", range.to},
                          {"label", ShadedRangeLabel(range)},
                          {"colour", CssColour(ShadeOf(range))}});
    }
    // Both axes as feedzone-cli's plot marks them.
    const MapAxis swept{sweep.parameter, sweep.from, sweep.to, sweep.steps, sweep.spacing};
    const OutputRange reach = plot.Output();
    const EvenAxisScale shown = LooseAxisScaleOver(reach.low, reach.high);
    Json answer{{"cases", std::move(cases)},
                {"ranges", std::move(ranges)},
                {"x", AxisJson(swept)},
                {"y", OutputAxisJson(shown, std::nullopt)},
                {"axisTitle", kParameters[sweep.parameter].axisTitle}};
    if (bulkDensity) {
        answer["mass"] = OutputAxisJson(shown, bulkDensity);
    }
    return answer.dump();
}

std::string SweepCsvRequest(const std::string& request)
{
    const auto plan = PlanSweep(ParseRequest(request));
    if (const Json* answer = std::get_if<Json>(&plan)) {
        return answer->dump();
    }
    const SweepPlan& sweep = std::get<SweepPlan>(plan);
    std::string csv;
    SweepCsvWriter writer(csv, sweep.request.parameter, sweep.bulkDensity);
    RunSweep(sweep.request, [&writer](const SweepPoint& point) { writer.Append(point); });
    return Json{{"csv", csv}}.dump();
}

} // namespace feedzone::web
