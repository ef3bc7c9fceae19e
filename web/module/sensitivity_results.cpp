// The sensitivity on the page: the tornado chart of the chosen case as
// feedzone-cli's plot draws it (rows, bars, marks, axis span and colours), with
// the numbers of each row as feedzone-cli's table writes them. The table's and
// the JSON's writers stay out of the module, which must stay small.
#include "web/module/page_api.h"

#include "analysis/sensitivity.h"
#include "analysis/statuses.h"
#include "output/limits_report.h"
#include "figures/tornado_rows.h"
#include "model/parameter_table.h"
#include "web/module/css_colour.h"
#include "web/module/page_reading.h"

namespace feedzone::web {

namespace {

Json FieldError(std::string message, std::string_view field)
{
    return Json{{"error", std::move(message)}, {"field", field}};
}

std::string_view EndName(TornadoEnd end)
{
    // Inside, and any value the switch does not match, falls through to "inside".
    switch (end) {
    case TornadoEnd::OutsideRange:
        return "outside";
    case TornadoEnd::Fault:
        return "fault";
    case TornadoEnd::Inside:
        break;
    }
    return "inside";
}

Json Side(const TornadoSide& side, const SensitivityPoint& point)
{
    // Q is null where that side has no output; validity is null where the side's point breaks no
    // range condition.
    return Json{{"value", side.value},
                {"valueText", LimitsNumberText(side.value)},
                {"Q", side.Q ? Json(*side.Q) : Json(nullptr)},
                {"QText", LimitsNumberText(side.Q)},
                {"end", EndName(side.end)},
                {"status", RunStatusText(point.evaluation.ending)},
                {"validity", point.rangeViolation ? Json(RangeConditionText(*point.rangeViolation)) : Json(nullptr)}};
}

} // namespace

std::string SensitivityRequestAnswer(const std::string& request)
{
    const Json parsed = ParseRequest(request);
    const ParameterReadings readings = ReadParameters(parsed);
    if (!readings.params) {
        // The whole inputs block is marked, since any of the ten fields may be the one that fails.
        return FieldError("the inputs above do not all read", "inputs").dump();
    }
    // A missing case gives 0, which the range check below refuses.
    const int caseNumber = parsed.value("case", 0);
    if (caseNumber < 1 || caseNumber > static_cast<int>(kConveyingCases.size())) {
        return FieldError("choose a case from 1 to 4", "case").dump();
    }
    const auto change = parsed.find("change");
    // The change must be a JSON number, so a text such as "0.1" is refused even when it would
    // read, and UsableSensitivityChange decides its range.
    if (change == parsed.end() || !change->is_number() || !UsableSensitivityChange(change->get<double>())) {
        return FieldError("choose a change above 0 % and below 100 %", "change").dump();
    }
    const std::size_t caseIndex = static_cast<std::size_t>(caseNumber - 1);
    const Sensitivity sensitivity = ComputeSensitivity(*readings.params, change->get<double>());
    // The chart's rows come out in its own order, which the page keeps as it is.
    const TornadoChart chart = MakeTornadoChart(sensitivity, caseIndex);
    Json rows = Json::array();
    for (const TornadoRow& row : chart.rows) {
        // row.parameter indexes both the sensitivity's results and the parameter table, so the two
        // stay in step.
        const ParameterSensitivity& result = sensitivity.parameters[row.parameter];
        const std::optional<double> elasticity = result.elasticity[caseIndex];
        // The value shown is the base the sensitivity was computed around, not a side's changed
        // value.
        const double value = sensitivity.base.*kParameters[row.parameter].field;
        rows.push_back({{"param", kParameters[row.parameter].optionName},
                        {"valueText", LimitsNumberText(value)},
                        {"low", Side(row.low, result.low)},
                        {"high", Side(row.high, result.high)},
                        {"anchor", row.anchor},
                        {"swing", row.swing},
                        {"elasticity", elasticity ? Json(*elasticity) : Json(nullptr)},
                        {"elasticityText", LimitsNumberText(elasticity)}});
    }
    // "low" and "high" are the span of the output axis taken from the chart, not the sides of any
    // one row.
    const Json answer{{"case", caseNumber},
                      {"change", chart.change},
                      {"base", chart.base ? Json(*chart.base) : Json(nullptr)},
                      {"baseText", LimitsNumberText(chart.base)},
                      {"baseOutsideRange", chart.baseOutsideRange},
                      {"low", chart.outputs.low},
                      {"high", chart.outputs.high},
                      {"colours",
                       {{"low", CssColour(kTornadoLowColor)},
                        {"high", CssColour(kTornadoHighColor)},
                        {"fault", CssColour(kFaultShade)}}},
                      {"rows", std::move(rows)}};
    return answer.dump();
}

} // namespace feedzone::web
