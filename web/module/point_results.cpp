// One parameter set on the page: the fields' readings, the results table, the
// run's ending in words, the zone's limits and the report file's bytes.
#include "web/module/page_api.h"

#include "analysis/diagnosis.h"
#include "analysis/zone_report.h"
#include "output/limits_report.h"
#include "messages/case_names.h"
#include "messages/explanation.h"
#include "web/module/page_front_end.h"
#include "web/module/page_reading.h"

namespace feedzone::web {

namespace {

// A value of the table as the explanations show outputs: two decimals, "−" for a minus.
std::string Cell(const std::optional<double>& value)
{
    // A missing value gives an empty cell rather than a dash.
    return value ? OutputNumber(*value) : std::string();
}

Json Rows(const ZoneReport& report)
{
    Json rows = Json::array();
    for (std::size_t c = 0; c < report.cases.size(); ++c) {
        const ZoneCaseFigures& figures = report.cases[c];
        // Cases are numbered from 1 in the label, but their names are looked up by the zero-based
        // index.
        rows.push_back({{"case", "Case " + std::to_string(c + 1)},
                        {"name", kCaseNames[c]},
                        {"phi", Cell(figures.phiDegrees)},
                        {"Q", Cell(figures.Q)},
                        {"QPerRevolution", Cell(figures.QPerRevolution)},
                        {"kgPerHour", Cell(figures.kgPerHour)},
                        {"status", figures.status}});
    }
    return rows;
}

} // namespace

std::string EvaluateRequest(const std::string& request)
{
    const Json parsed = ParseRequest(request);
    const ParameterReadings readings = ReadParameters(parsed);
    const BulkDensityReading bulkDensity = ReadBulkDensity(parsed);
    Json answer;
    Json fields = Json::array();
    // Each field's reading is always returned, so the page can mark every field that fails, not
    // just the first.
    for (const NumberReading& reading : readings.fields) {
        fields.push_back(reading.value ? Json{{"value", *reading.value}} : Json{{"error", reading.error}});
    }
    answer["fields"] = fields;
    // An empty object both when the bulk density reads and when none is given.
    answer["bulkDensity"] = bulkDensity.error.empty() ? Json::object() : Json{{"error", bulkDensity.error}};
    // Nothing is computed unless all ten parameters read and the bulk density is either absent or
    // usable.
    if (!readings.params || !bulkDensity.error.empty()) {
        return answer.dump();
    }
    const OperatingParameters& params = *readings.params;
    // The report is computed directly, and the whole run is then repeated through the page's front
    // end to get its ending, its message and its report file.
    const ZoneReport report = MakeZoneReport(params, bulkDensity.value);
    const PageRun run = RunForPage(params);
    // Only a successful ending counts as completed; every other ending yields an explanation
    // instead of a warning.
    const bool completed = run.outcome.ending == RunEnding::Success;

    answer["limits"] = Json::parse(LimitsJson(report));
    answer["prMaxText"] = LimitsNumberText(report.limits.prMax);
    answer["lnPrMaxText"] = LimitsNumberText(report.limits.lnPrMax);
    answer["ldMinText"] = LimitsNumberText(report.limits.ldMin);
    answer["rows"] = Rows(report);
    answer["runStatus"] = RunStatusText(report.runStatus);
    answer["completed"] = completed;
    answer["windowMessage"] = run.windowMessage;
    answer["explanation"] = completed ? std::string() : ExplainEnding(report.evaluation, params);
    answer["warning"] = completed ? ExplainRangeViolation(Diagnose(params, report.evaluation)) : std::string();
    // Null rather than bytes when the run does not complete.
    answer["report"] = completed ? Json(run.report.bytes) : Json(nullptr);
    return answer.dump();
}

} // namespace feedzone::web
