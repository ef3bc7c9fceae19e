// An operating map on the page: the grid computed in the browser through the
// same map as feedzone-cli's, and its picture as feedzone-cli draws it: each
// point's colour, the contour lines and the zone's limit as fractions of the
// axes, the ticks, the titles and the legend's greys.
#include "web/module/page_api.h"

#include "analysis/operating_map.h"
#include "cli/output/map_csv.h"
#include "cli/plot/map_colors.h"
#include "cli/plot/map_picture.h"
#include "messages/map_text.h"
#include "model/parameter_table.h"
#include "web/module/css_colour.h"
#include "web/module/page_reading.h"

#include <charconv>
#include <cmath>
#include <string>
#include <variant>

namespace feedzone::web {

namespace {

// The page redraws while the user types; a finer grid would keep it from keeping up.
constexpr std::size_t kPageMaxMapSteps = 1000;
constexpr std::size_t kColorBarSteps = 64;

constexpr std::array<MapAxisNames, kMapAxes> kMapNames{{
    {"x parameter", {"x from", "x to", "logarithmic x", "bulk density", "", "", ' '}, "x points"},
    {"y parameter", {"y from", "y to", "logarithmic y", "bulk density", "", "", ' '}, "y points"},
}};

struct MapPlan {
    MapRequest request;
    std::size_t caseIndex = 0;
    MapQuantity quantity = MapQuantity::Output;
    double bulkDensity = 0.0;
};

Json FieldError(std::string message, std::string field)
{
    return Json{{"error", std::move(message)}, {"field", std::move(field)}};
}

std::string AxisField(std::string_view stem, std::size_t axis)
{
    return std::string(stem) + (axis == 0 ? "1" : "2");
}

// The request read and checked, or the answer that says why it cannot run.
std::variant<MapPlan, Json> PlanMap(const Json& parsed)
{
    const ParameterReadings readings = ReadParameters(parsed);
    MapPlan plan;
    for (std::size_t axis = 0; axis < kMapAxes; ++axis) {
        const auto parameter = parsed.find(AxisField("p", axis));
        if (parameter == parsed.end() || !parameter->is_number_unsigned() || *parameter >= kParameterCount) {
            return FieldError("choose the " + std::string(kMapNames[axis].parameter), AxisField("p", axis));
        }
        plan.request.axes[axis].parameter = parameter->get<std::size_t>();
    }
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        const bool mapped = i == plan.request.axes[0].parameter || i == plan.request.axes[1].parameter;
        if (!mapped && !readings.fields[i].value) {
            return Json{{"error", "the inputs above do not all read"}};
        }
        plan.request.base.*kParameters[i].field = readings.fields[i].value.value_or(0.0);
    }
    const std::string quantity = TextOf(parsed, "quantity");
    plan.quantity = quantity == "kg_per_h" ? MapQuantity::MassOutput
                                           : (quantity == "phi" ? MapQuantity::Angle : MapQuantity::Output);
    if (plan.quantity == MapQuantity::MassOutput) {
        const BulkDensityReading bulkDensity = ReadBulkDensity(parsed);
        if (!bulkDensity.value) {
            return FieldError("the mass output needs a bulk density above", "quantity");
        }
        plan.bulkDensity = *bulkDensity.value;
    }
    const auto caseNumber = parsed.find("case");
    if (caseNumber == parsed.end() || !caseNumber->is_number_unsigned() || *caseNumber < 1 ||
        *caseNumber > kConveyingCases.size()) {
        return FieldError("choose the case", "case");
    }
    plan.caseIndex = caseNumber->get<std::size_t>() - 1;
    for (std::size_t axis = 0; axis < kMapAxes; ++axis) {
        MapAxis& mapped = plan.request.axes[axis];
        const NumberReading from = ReadNumber(TextOf(parsed, AxisField("from", axis)));
        if (!from.value) {
            return FieldError(std::string(kMapNames[axis].range.from) + ": " + from.error, AxisField("from", axis));
        }
        const NumberReading to = ReadNumber(TextOf(parsed, AxisField("to", axis)));
        if (!to.value) {
            return FieldError(std::string(kMapNames[axis].range.to) + ": " + to.error, AxisField("to", axis));
        }
        const std::string stepsText = TextOf(parsed, AxisField("steps", axis));
        const auto [end, error] = std::from_chars(stepsText.data(), stepsText.data() + stepsText.size(), mapped.steps);
        if (error != std::errc{} || end != stepsText.data() + stepsText.size() || mapped.steps < kMinSweepSteps ||
            mapped.steps > kPageMaxMapSteps) {
            return FieldError(std::string(kMapNames[axis].steps) + ": a whole number from " +
                                  std::to_string(kMinSweepSteps) + " to " + std::to_string(kPageMaxMapSteps),
                              AxisField("steps", axis));
        }
        mapped.from = *from.value;
        mapped.to = *to.value;
        mapped.spacing = parsed.value(AxisField("log", axis), false) ? SweepSpacing::Logarithmic : SweepSpacing::Even;
    }
    if (const auto fault = CheckMapRequest(plan.request)) {
        const auto* axisFault = std::get_if<MapAxisFault>(&*fault);
        const std::string field = axisFault == nullptr ? "p2"
                                  : AxisField(axisFault->fault == SweepRequestFault::EqualEnds ? "to" : "from",
                                              axisFault->axis);
        return FieldError(MapRequestFaultText(*fault, plan.request, kMapNames), field);
    }
    return plan;
}

// 0xRRGGBB, which the page writes into its image data.
std::uint32_t Packed(const cli::PlotColor& color)
{
    return static_cast<std::uint32_t>(color.red) << 16U | static_cast<std::uint32_t>(color.green) << 8U |
           static_cast<std::uint32_t>(color.blue);
}

Json Fraction(double value)
{
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

} // namespace

std::string MapRequestAnswer(const std::string& request)
{
    const auto planned = PlanMap(ParseRequest(request));
    if (const Json* answer = std::get_if<Json>(&planned)) {
        return answer->dump();
    }
    const MapPlan& plan = std::get<MapPlan>(planned);
    MapGrid grid(plan.request, cli::kMapPictureCells, plan.caseIndex, plan.quantity, plan.bulkDensity);
    RunMap(plan.request, 1, [&grid](const MapChunk& chunk) { grid.Add(chunk); });
    const cli::MapPicture picture = cli::MakeMapPicture(plan.request, grid);
    const std::size_t rows = picture.axes[0].size();
    const std::size_t columns = picture.axes[1].size();

    Json colors = Json::array();
    for (const cli::PlotColor& color : picture.colors) {
        colors.push_back(Packed(color));
    }
    Json contours = Json::array();
    for (const cli::ContourSet& set : picture.contours) {
        Json lines = Json::array();
        for (const cli::ContourLine& line : set.lines) {
            Json points = Json::array();
            for (const cli::GridPoint& point : line) {
                points.push_back(point.row / static_cast<double>(rows - 1));
                points.push_back(point.column / static_cast<double>(columns - 1));
            }
            lines.push_back(std::move(points));
        }
        contours.push_back({{"level", set.level}, {"label", cli::MapLabelText(set.level)}, {"lines", std::move(lines)}});
    }
    Json ticks = Json::array();
    Json axisTitles = Json::array();
    for (std::size_t axis = 0; axis < kMapAxes; ++axis) {
        Json axisTicks = Json::array();
        for (const cli::MapAxisScale::Tick& tick : cli::MapAxisScale(plan.request.axes[axis]).Ticks()) {
            axisTicks.push_back({{"at", tick.fraction}, {"label", tick.label}});
        }
        ticks.push_back(std::move(axisTicks));
        axisTitles.push_back(kParameters[plan.request.axes[axis].parameter].axisTitle);
    }
    Json limit = nullptr;
    if (picture.limit) {
        const std::size_t limitAxis = picture.limit->limitAxis;
        const cli::MapAxisScale scale(plan.request.axes[limitAxis]);
        const double last = static_cast<double>(picture.axes[1 - limitAxis].size() - 1);
        Json points = Json::array();
        for (std::size_t k = 0; k < picture.limit->limits.size(); ++k) {
            const std::optional<double>& value = picture.limit->limits[k];
            const Json along = value ? Fraction(scale.Fraction(*value)) : Json(nullptr);
            const Json across = static_cast<double>(k) / last;
            points.push_back(limitAxis == 0 ? Json::array({along, across}) : Json::array({across, along}));
        }
        limit = {{"name", cli::MapLimitName(plan.request, *picture.limit)}, {"points", std::move(points)}};
    }
    Json legend = Json::array();
    for (const MapClass grey : {MapClass::Fault, MapClass::Rejected, MapClass::OutsideRange}) {
        legend.push_back({{"label", cli::MapClassLabel(grey)}, {"colour", CssColour(cli::MapPointColor(grey, 0.0, 0.0, 1.0))}});
    }
    Json bar = Json::array();
    for (std::size_t k = 0; k < kColorBarSteps; ++k) {
        bar.push_back(CssColour(cli::ViridisColor((static_cast<double>(k) + 0.5) / kColorBarSteps)));
    }
    Json scale = nullptr;
    if (picture.scale) {
        scale = {{"low", picture.scale->low}, {"high", picture.scale->high}};
    }
    return Json{{"rows", rows},
                {"columns", columns},
                {"colors", std::move(colors)},
                {"scale", std::move(scale)},
                {"contours", std::move(contours)},
                {"limit", std::move(limit)},
                {"ticks", std::move(ticks)},
                {"axisTitles", std::move(axisTitles)},
                {"title", cli::MapTitle(plan.request, plan.caseIndex, plan.quantity)},
                {"quantityTitle", cli::MapQuantityTitle(plan.quantity)},
                {"legend", std::move(legend)},
                {"colorBar", std::move(bar)}}
        .dump();
}

std::string MapCsvRequest(const std::string& request)
{
    const auto planned = PlanMap(ParseRequest(request));
    if (const Json* answer = std::get_if<Json>(&planned)) {
        return answer->dump();
    }
    const MapPlan& plan = std::get<MapPlan>(planned);
    const BulkDensityReading bulkDensity = ReadBulkDensity(ParseRequest(request));
    std::string csv;
    cli::MapCsvWriter writer(csv, plan.request, bulkDensity.value);
    RunMap(plan.request, 1, [&writer](const MapChunk& chunk) { writer.Append(chunk); });
    return Json{{"csv", csv}}.dump();
}

} // namespace feedzone::web
