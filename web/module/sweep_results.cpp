// A sweep on the page: the points of the four cases' output curves, broken
// where feedzone-cli's plot breaks them, the ranges its plot shades, the span
// of its output axis, and its CSV table.
#include "web/module/page_api.h"

#include "analysis/sweep.h"
#include "output/sweep_csv.h"
#include "figures/plot_ranges.h"
#include "model/parameter_table.h"
#include "web/module/css_colour.h"
#include "web/module/page_reading.h"

#include <charconv>
#include <cmath>
#include <variant>

namespace feedzone::web {

namespace {

// The page draws every point; more than this would keep it from keeping up with typing.
constexpr std::size_t kPageMaxSweepSteps = 20'001;

// The checked request together with the bulk density; only the CSV answer uses the density.
struct SweepPlan {
    SweepRequest request;
    std::optional<double> bulkDensity;
};

// An error that marks no field, for faults not tied to one input.
Json Error(std::string message)
{
    return Json{{"error", std::move(message)}};
}

// The request read and checked, or the answer that says why it cannot run.
std::variant<SweepPlan, Json> PlanSweep(const Json& parsed)
{
    // The checks run in a fixed order, and the first failure is answered: parameter, the other
    // inputs, bulk density, from, to, then steps and the ends together.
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
    const std::string stepsText = TextOf(parsed, "steps");
    std::size_t steps = 0;
    // An empty or non-numeric steps text leaves error set; the result is checked only after
    // CheckSweepRequest has run, so a bad count and StepsOutOfRange share one message.
    const auto [end, error] = std::from_chars(stepsText.data(), stepsText.data() + stepsText.size(), steps);
    plan.request.from = *from.value;
    plan.request.to = *to.value;
    plan.request.steps = steps;
    plan.request.spacing = parsed.value("log", false) ? SweepSpacing::Logarithmic : SweepSpacing::Even;
    const auto fault = CheckSweepRequest(plan.request);
    // The whole text must be digits ("50x" stops early and fails the end check). The page's cap of
    // 20001 applies even where CheckSweepRequest would accept more.
    if (error != std::errc{} || end != stepsText.data() + stepsText.size() || steps > kPageMaxSweepSteps ||
        fault == SweepRequestFault::StepsOutOfRange) {
        return Json{{"error", "points: a whole number from " + std::to_string(kMinSweepSteps) + " to " +
                                  std::to_string(kPageMaxSweepSteps)},
                    {"field", "steps"}};
    }
    // A bad step count is reported before any fault in the ends.
    if (fault == SweepRequestFault::EqualEnds) {
        return Json{{"error", "from and to must differ"}, {"field", "to"}};
    }
    if (fault == SweepRequestFault::LogarithmicEndNotPositive) {
        return Json{{"error", "a logarithmic sweep needs from and to above 0"}, {"field", "from"}};
    }
    return plan;
}

} // namespace

// Runs the checked sweep once, collecting x, each case's Q (null where that case faults), the
// indices where each curve breaks, the shaded ranges and the rounded output span.
std::string SweepRequestAnswer(const std::string& request)
{
    const auto plan = PlanSweep(ParseRequest(request));
    if (const Json* answer = std::get_if<Json>(&plan)) {
        return answer->dump();
    }
    const SweepRequest& sweep = std::get<SweepPlan>(plan).request;
    PlotData plot(sweep.from, sweep.to, sweep.steps, sweep.spacing);
    Json x = Json::array();
    std::array<Json, kConveyingCases.size()> outputs;
    std::array<Json, kConveyingCases.size()> breaks;
    // The last good value of each case; it is reset on a fault so no break is marked across a gap.
    std::array<std::optional<CaseValue>, kConveyingCases.size()> previous;
    outputs.fill(Json::array());
    breaks.fill(Json::array());
    std::size_t index = 0;
    RunSweep(sweep, [&](const SweepPoint& point) {
        plot.Add(point);
        x.push_back(point.value);
        for (std::size_t c = 0; c < kConveyingCases.size(); ++c) {
            const CaseOutcome& outcome = point.outcome.cases[c];
            if (outcome.fault) {
                outputs[c].push_back(nullptr);
                previous[c].reset();
                continue;
            }
            const CaseValue value{outcome.result.Q, outcome.result.phi};
            // The break index is that of the earlier of two consecutive points that CrossesPole
            // reports; if points 6 and 7 cross, 6 is recorded. index counts every point, faulted
            // or not, so it matches positions in x.
            if (previous[c] && CrossesPole(*previous[c], value)) {
                breaks[c].push_back(index - 1);
            }
            outputs[c].push_back(value.Q);
            previous[c] = value;
        }
        ++index;
    });
    // Must be called before Ranges and Output are read.
    plot.Finish();
    Json ranges = Json::array();
    for (const ShadedRange& range : plot.Ranges()) {
        ranges.push_back({{"from", range.from},
                          {"to", range.to},
                          {"label", ShadedRangeLabel(range)},
                          {"colour", CssColour(ShadeOf(range))}});
    }
    // The output axis ends on whole ticks, as feedzone-cli's plot rounds it.
    const OutputRange reach = plot.Output();
    const double tick = NiceTickInterval(reach.high - reach.low);
    // Widens the span outward to multiples of the tick: with low 3.2, high 17.5 and a tick of 5,
    // the axis shows 0 to 20.
    const OutputRange shown{std::floor(reach.low / tick) * tick, std::ceil(reach.high / tick) * tick};
    Json answer{{"x", x},
                {"cases", outputs},
                {"breaks", breaks},
                {"ranges", ranges},
                {"low", shown.low},
                {"high", shown.high},
                {"log", sweep.spacing == SweepSpacing::Logarithmic},
                {"axisTitle", kParameters[sweep.parameter].axisTitle}};
    return answer.dump();
}

// Uses the same planning and error answers as SweepRequestAnswer, then writes each sweep point
// into a CSV string and answers {"csv": ...}.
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
