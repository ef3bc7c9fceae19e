// An operating map on the page: the grid computed in the browser through the
// same map as feedzone-cli's, and its picture as feedzone-cli draws it, but
// for the contour lines: each point's colour as image data, the zone's limit as
// fractions of the axes, the ticks, the titles and the legend's greys.
#include "web/module/map_results.h"

#include "analysis/operating_map.h"
#include "figures/map_colors.h"
#include "figures/map_picture.h"
#include "messages/map_text.h"
#include "model/parameter_table.h"
#include "web/module/css_colour.h"
#include "web/module/page_reading.h"
#include "web/module/page_api.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>

namespace feedzone::web {

namespace {

// The page redraws while the user types; a finer grid would keep it from keeping up.
constexpr std::size_t kPageMaxMapSteps = 1000;
constexpr std::size_t kColorBarSteps = 64;

// Each axis's names as the fault texts quote them; the first entry serves the fields ending in
// "1", the second those ending in "2".
constexpr std::array<MapAxisNames, kMapAxes> kMapNames{{
    {"x parameter", {"x from", "x to", "logarithmic x", "bulk density", "", "", ' '}, "x points"},
    {"y parameter", {"y from", "y to", "logarithmic y", "bulk density", "", "", ' '}, "y points"},
}};

// Everything the grid and the run need, gathered by PlanMap before anything is computed.
struct MapPlan {
    MapRequest request;
    // Zero-based, one less than the request's "case".
    std::size_t caseIndex = 0;
    MapQuantity quantity = MapQuantity::Output;
    // Set only for the mass output; every other quantity leaves it at 0.
    double bulkDensity = 0.0;
};

// Why the map cannot be drawn, and the field to mark.
struct MapFault {
    std::string message;
    // The request key to mark, such as "from2"; empty when the fault lies with the parameter texts
    // as a whole.
    std::string field;
};

// Axis 0 gives "1" and any other axis "2", so AxisField("steps", 1) is "steps2".
std::string AxisField(std::string_view stem, std::size_t axis)
{
    return std::string(stem) + (axis == 0 ? "1" : "2");
}

// A whole number from low to high in a text field of the request.
std::optional<std::size_t> WholeNumber(const Json& parsed, const std::string& key, std::size_t low, std::size_t high)
{
    const std::string text = TextOf(parsed, key);
    std::size_t value = 0;
    // from_chars takes no leading space, sign or "+", and finds no digits in an empty text;
    // overflow sets an error too. The end check rejects trailing text, so "12" reads as 12 but "12
    // " and "12.0" read as nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// The request read and checked, or why it cannot run.
std::variant<MapPlan, MapFault> PlanMap(const Json& parsed)
{
    // Read up front so that the loop below can tell which parameters read.
    const ParameterReadings readings = ReadParameters(parsed);
    MapPlan plan;
    for (std::size_t axis = 0; axis < kMapAxes; ++axis) {
        const auto parameter = WholeNumber(parsed, AxisField("p", axis), 0, kParameterCount - 1);
        if (!parameter) {
            return MapFault{"choose the " + std::string(kMapNames[axis].parameter), AxisField("p", axis)};
        }
        plan.request.axes[axis].parameter = *parameter;
    }
    // Only parameters that are not mapped must read; a mapped one may be empty or wrong and goes
    // into the base as 0.0, since the grid sets its value.
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        const bool mapped = i == plan.request.axes[0].parameter || i == plan.request.axes[1].parameter;
        if (!mapped && !readings.fields[i].value) {
            return MapFault{"the inputs above do not all read", ""};
        }
        plan.request.base.*kParameters[i].field = readings.fields[i].value.value_or(0.0);
    }
    const std::string quantity = TextOf(parsed, "quantity");
    // "kg_per_h" gives the mass output and "phi" the angle; anything else, "Q" or a missing key
    // included, gives the volume output.
    plan.quantity = quantity == "kg_per_h" ? MapQuantity::MassOutput
                                           : (quantity == "phi" ? MapQuantity::Angle : MapQuantity::Output);
    if (plan.quantity == MapQuantity::MassOutput) {
        // An empty bulk density also fails here, since its reading then has no value.
        const BulkDensityReading bulkDensity = ReadBulkDensity(parsed);
        if (!bulkDensity.value) {
            return MapFault{"the mass output needs a bulk density above", "quantity"};
        }
        plan.bulkDensity = *bulkDensity.value;
    }
    // "3" gives caseIndex 2; "0", "5" or a text with more than digits is refused.
    const auto caseNumber = WholeNumber(parsed, "case", 1, kConveyingCases.size());
    if (!caseNumber) {
        return MapFault{"choose the case", "case"};
    }
    plan.caseIndex = *caseNumber - 1;
    // The checks run in a fixed order (parameters, inputs, quantity, case, then each axis's from,
    // to and steps), and the first fault is returned, so only one field is marked at a time.
    for (std::size_t axis = 0; axis < kMapAxes; ++axis) {
        MapAxis& mapped = plan.request.axes[axis];
        const NumberReading from = ReadNumber(TextOf(parsed, AxisField("from", axis)));
        if (!from.value) {
            return MapFault{std::string(kMapNames[axis].range.from) + ": " + from.error, AxisField("from", axis)};
        }
        const NumberReading to = ReadNumber(TextOf(parsed, AxisField("to", axis)));
        if (!to.value) {
            return MapFault{std::string(kMapNames[axis].range.to) + ": " + to.error, AxisField("to", axis)};
        }
        const auto steps = WholeNumber(parsed, AxisField("steps", axis), kMinSweepSteps, kPageMaxMapSteps);
        if (!steps) {
            return MapFault{std::string(kMapNames[axis].steps) + ": a whole number from " +
                                std::to_string(kMinSweepSteps) + " to " + std::to_string(kPageMaxMapSteps),
                            AxisField("steps", axis)};
        }
        mapped.from = *from.value;
        mapped.to = *to.value;
        mapped.steps = *steps;
        // Only the exact text "yes" gives logarithmic spacing.
        mapped.spacing = TextOf(parsed, AxisField("log", axis)) == "yes" ? SweepSpacing::Logarithmic : SweepSpacing::Even;
    }
    // An axis fault of equal ends marks that axis's "to", any other axis fault its "from", and a
    // fault tied to no axis marks "p2"; equal ends on the second axis mark "to2".
    if (const auto fault = CheckMapRequest(plan.request)) {
        const auto* axisFault = std::get_if<MapAxisFault>(&*fault);
        const std::string field = axisFault == nullptr ? "p2"
                                  : AxisField(axisFault->fault == SweepRequestFault::EqualEnds ? "to" : "from",
                                              axisFault->axis);
        return MapFault{MapRequestFaultText(*fault, plan.request, kMapNames), field};
    }
    return plan;
}

emscripten::val Text(std::string_view text)
{
    // Copied into a std::string so that the JavaScript side receives a string.
    return emscripten::val(std::string(text));
}

template <typename Value>
emscripten::val TypedArray(const char* type, const std::vector<Value>& values)
{
    // typed_memory_view only views the vector's memory, but the JavaScript constructor given a
    // typed array copies its elements, so the new array keeps the data after the vector goes.
    return emscripten::val::global(type).new_(emscripten::typed_memory_view(values.size(), values.data()));
}

// The points' colours as the page's image data: the first axis across, the
// second upwards, four bytes (red, green, blue, opaque) a pixel.
std::vector<std::uint8_t> ImageData(const feedzone::MapPicture& picture)
{
    // The picture's first axis becomes the image's width and its second axis the height.
    const std::size_t rows = picture.axes[0].size();
    const std::size_t columns = picture.axes[1].size();
    constexpr std::uint8_t kOpaque = 255;
    std::vector<std::uint8_t> pixels(rows * columns * 4);
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t j = 0; j < columns; ++j) {
            const PlotColor& color = picture.colors[i * columns + j];
            // The second index is flipped so that the highest value of the second axis lands in
            // the top row. With rows = 3 and columns = 2, point (0, 1) goes to byte 0 (top left)
            // and point (0, 0) to byte 12, the start of the bottom row.
            std::uint8_t* pixel = &pixels[((columns - 1 - j) * rows + i) * 4];
            pixel[0] = static_cast<std::uint8_t>(color.red);
            pixel[1] = static_cast<std::uint8_t>(color.green);
            pixel[2] = static_cast<std::uint8_t>(color.blue);
            // The colour's own alpha is dropped; every pixel is opaque.
            pixel[3] = kOpaque;
        }
    }
    return pixels;
}

// The limit's points as fractions of the axes, x then y, NaN where it does not exist.
std::vector<double> LimitPoints(const MapRequest& request, const feedzone::MapPicture& picture)
{
    // Called only when the picture has a limit. The limit gives one value along limitAxis for each
    // point of the other axis.
    const std::size_t limitAxis = picture.limit->limitAxis;
    const MapAxisScale scale(request.axes[limitAxis]);
    const double last = static_cast<double>(picture.axes[1 - limitAxis].size() - 1);
    std::vector<double> points;
    for (std::size_t k = 0; k < picture.limit->limits.size(); ++k) {
        const std::optional<double>& value = picture.limit->limits[k];
        const double along = value ? scale.Fraction(*value) : std::numeric_limits<double>::quiet_NaN();
        // Points spread evenly over the other axis: with 5 points, 0, 0.25, 0.5, 0.75 and 1.
        const double across = static_cast<double>(k) / last;
        // The pair is always x then y, so the value along the limit lands in whichever slot its
        // axis takes.
        points.push_back(limitAxis == 0 ? along : across);
        points.push_back(limitAxis == 0 ? across : along);
    }
    return points;
}

} // namespace

emscripten::val MapPicture(const std::string& request)
{
    // A text that is not JSON becomes an empty object and then fails at the first check, "choose
    // the x parameter".
    const auto planned = PlanMap(ParseRequest(request));
    if (const auto* fault = std::get_if<MapFault>(&planned)) {
        emscripten::val answer = emscripten::val::object();
        answer.set("error", fault->message);
        answer.set("field", fault->field);
        return answer;
    }
    const MapPlan& plan = std::get<MapPlan>(planned);
    MapGrid grid(plan.request, kMapPictureCells, plan.caseIndex, plan.quantity, plan.bulkDensity);
    // Runs on one thread and adds each chunk to the grid as it arrives; the picture is made only
    // after the run returns.
    RunMap(plan.request, WithThreads(1), [&grid](const MapChunk& chunk) { grid.Add(chunk); });
    const feedzone::MapPicture picture = MakeMapPicture(plan.request, grid);

    emscripten::val answer = emscripten::val::object();
    // The image's width and height in pixels, as ImageData lays them out.
    answer.set("rows", picture.axes[0].size());
    answer.set("columns", picture.axes[1].size());
    answer.set("image", TypedArray("Uint8ClampedArray", ImageData(picture)));
    emscripten::val ticks = emscripten::val::array();
    emscripten::val axisTitles = emscripten::val::array();
    for (std::size_t axis = 0; axis < kMapAxes; ++axis) {
        emscripten::val axisTicks = emscripten::val::array();
        for (const MapAxisScale::Tick& tick : MapAxisScale(plan.request.axes[axis]).Ticks()) {
            emscripten::val entry = emscripten::val::object();
            entry.set("at", tick.fraction);
            entry.set("label", tick.label);
            axisTicks.call<void>("push", entry);
        }
        ticks.call<void>("push", axisTicks);
        axisTitles.call<void>("push", Text(kParameters[plan.request.axes[axis].parameter].axisTitle));
    }
    answer.set("ticks", ticks);
    answer.set("axisTitles", axisTitles);
    answer.set("title", MapTitle(plan.request, plan.caseIndex, plan.quantity));
    answer.set("quantityTitle", Text(MapQuantityTitle(plan.quantity)));
    // "low" and "high" are set only when the picture has a scale, and the limit keys only when it
    // has a limit, so the page must allow for their absence.
    if (picture.scale) {
        answer.set("low", MapLabelText(picture.scale->low));
        answer.set("high", MapLabelText(picture.scale->high));
    }
    if (picture.limit) {
        answer.set("limitName", Text(MapLimitName(plan.request, *picture.limit)));
        answer.set("limit", TypedArray("Float64Array", LimitPoints(plan.request, picture)));
    }
    emscripten::val legend = emscripten::val::array();
    // The legend lists these three grey classes in this order, each with the colour the map gives
    // its points.
    for (const SetClass grey : {SetClass::Faulted, SetClass::Rejected, SetClass::OutsideRange}) {
        emscripten::val entry = emscripten::val::object();
        entry.set("label", Text(MapClassLabel(grey)));
        entry.set("colour", CssColour(MapPointColor(grey, 0.0, 0.0, 1.0)));
        legend.call<void>("push", entry);
    }
    answer.set("legend", legend);
    emscripten::val bar = emscripten::val::array();
    for (std::size_t k = 0; k < kColorBarSteps; ++k) {
        bar.call<void>("push", CssColour(ViridisColor((static_cast<double>(k) + 0.5) / kColorBarSteps)));
    }
    answer.set("colorBar", bar);
    return answer;
}

} // namespace feedzone::web
