/*
 * Turns the page's request texts into checked values. ParseRequest always yields an object, TextOf
 * pulls text fields out of it, and ReadNumber reads one number with "." or "," or gives the reason
 * it does not read. ReadParameters and ReadBulkDensity build on these for the ten parameters and
 * the optional bulk density.
 */
#include "web/module/page_reading.h"

#include "analysis/derived_quantities.h"
#include "messages/explanation.h"
#include "model/number_text.h"
#include "model/parameter_table.h"

namespace feedzone::web {

namespace {

// The page takes "," as well as ".", whatever the browser's language.
constexpr char kComma = ',';

} // namespace

Json ParseRequest(const std::string& request)
{
    // With exceptions off, text that is not JSON parses to a discarded value; that value, and
    // valid JSON such as an array, are replaced by an empty object.
    Json parsed = Json::parse(request, nullptr, false);
    return parsed.is_object() ? parsed : Json::object();
}

NumberReading ReadNumber(std::string_view text)
{
    if (const std::optional<double> value = ReadNumberTextWithPointOr(text, kComma)) {
        return {value, {}};
    }
    return {std::nullopt, NotADecimalNumber(text, '.', kComma)};
}

std::string TextOf(const Json& request, std::string_view key)
{
    const auto found = request.find(key);
    // A value that is not a string, such as the number 5, gives an empty text, which then fails to
    // read.
    return found != request.end() && found->is_string() ? found->get<std::string>() : std::string();
}

ParameterReadings ReadParameters(const Json& request)
{
    ParameterReadings readings;
    const auto texts = request.find("texts");
    OperatingParameters params;
    bool allRead = true;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        // A missing "texts", a value that is not an array, a short array or an entry that is not a
        // string all give an empty text, and so a reason for that field.
        const bool given = texts != request.end() && texts->is_array() && i < texts->size() && (*texts)[i].is_string();
        readings.fields[i] = ReadNumber(given ? (*texts)[i].get<std::string>() : std::string());
        if (readings.fields[i].value) {
            params.*kParameters[i].field = *readings.fields[i].value;
        } else {
            allRead = false;
        }
    }
    if (allRead) {
        readings.params = params;
    }
    return readings;
}

BulkDensityReading ReadBulkDensity(const Json& request)
{
    const std::string text = TextOf(request, "bulkDensity");
    // A blank or all-space text means no bulk density, not a fault: both value and error stay
    // empty.
    if (text.find_first_not_of(' ') == std::string::npos) {
        return {};
    }
    const NumberReading reading = ReadNumber(text);
    if (!reading.value) {
        return {std::nullopt, reading.error};
    }
    if (!UsableBulkDensity(*reading.value)) {
        return {std::nullopt, "the bulk density must be a number above 0"};
    }
    return {reading.value, {}};
}

} // namespace feedzone::web
