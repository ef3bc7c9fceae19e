// How the page reads what it is given: numbers with "." or ",", the ten
// parameter texts with a reason for each that does not read, and the JSON of a
// request.
#pragma once

#include "model/operating_parameters.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace feedzone::web {

using Json = nlohmann::ordered_json;

// The request's JSON, or an empty object for a text that is not JSON.
Json ParseRequest(const std::string& request);

// A text's number, or why it does not read.
struct NumberReading {
    std::optional<double> value;
    std::string error;
};

NumberReading ReadNumber(std::string_view text);

// The ten parameter texts of a request ("texts"); a text missing reads as empty.
struct ParameterReadings {
    std::array<NumberReading, kParameterCount> fields;
    std::optional<OperatingParameters> params; // when all ten read
};

ParameterReadings ReadParameters(const Json& request);

// The bulk density of a request ("bulkDensity"): none for an empty text, else a
// number above 0, or the reason it is not one.
struct BulkDensityReading {
    std::optional<double> value;
    std::string error;
};

BulkDensityReading ReadBulkDensity(const Json& request);

// A request's text field, empty where it is missing or not a text.
std::string TextOf(const Json& request, std::string_view key);

} // namespace feedzone::web
