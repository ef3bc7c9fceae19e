// Solving on the page: the value of a parameter at which a case reaches a target
// in cm3/s or kg/h, with the words and the JSON of feedzone-cli solve.
#include "web/module/page_api.h"

#include "analysis/derived_quantities.h"
#include "analysis/solve.h"
#include "output/solve_json.h"
#include "messages/solve_text.h"
#include "model/parameter_table.h"
#include "web/module/page_reading.h"

namespace feedzone::web {

namespace {

// Pairs the message with the name of the input the page should mark.
Json FieldError(std::string message, std::string_view field)
{
    return Json{{"error", std::move(message)}, {"field", field}};
}

} // namespace

// Reads and checks the request in a fixed order and answers with the first failure as {"error",
// "field"}; only when every check passes does it run Solve and answer with the solution's JSON and
// text, or with a no-solution error that names no field.
std::string SolveRequestAnswer(const std::string& request)
{
    const Json parsed = ParseRequest(request);
    const ParameterReadings readings = ReadParameters(parsed);
    const BulkDensityReading bulkDensity = ReadBulkDensity(parsed);
    const auto parameter = parsed.find("parameter");
    // Must be an unsigned integer below kParameterCount; a negative or fractional number, or text,
    // fails here.
    if (parameter == parsed.end() || !parameter->is_number_unsigned() || *parameter >= kParameterCount) {
        return FieldError("choose the parameter to solve for", "parameter").dump();
    }
    const int caseNumber = parsed.value("case", 0);
    if (caseNumber < 1 || caseNumber > static_cast<int>(kConveyingCases.size())) {
        return FieldError("choose a case from 1 to 4", "case").dump();
    }
    SolveRequest solve;
    solve.parameter = parameter->get<std::size_t>();
    solve.caseIndex = static_cast<std::size_t>(caseNumber - 1);
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        // Only the parameter being solved for may be unreadable, and its base value is set to 0.0.
        if (i != solve.parameter && !readings.fields[i].value) {
            return FieldError("the inputs above do not all read", "parameter").dump();
        }
        solve.base.*kParameters[i].field = readings.fields[i].value.value_or(0.0);
    }
    // An unreadable bulk density fails even for a cm3/s target; a blank one, with no error and no
    // value, passes here and is refused only for a kg/h target.
    if (!bulkDensity.error.empty()) {
        return FieldError("the bulk density does not read", "target").dump();
    }
    const NumberReading from = ReadNumber(TextOf(parsed, "from"));
    if (!from.value) {
        return FieldError("from: " + from.error, "from").dump();
    }
    const NumberReading to = ReadNumber(TextOf(parsed, "to"));
    if (!to.value) {
        return FieldError("to: " + to.error, "to").dump();
    }
    const std::string targetText = TextOf(parsed, "target");
    const NumberReading target = ReadNumber(targetText);
    if (!target.value) {
        return FieldError("target: " + target.error, "target").dump();
    }
    // Any unit text other than "kg/h" means cm3/s.
    const bool inMass = TextOf(parsed, "unit") == "kg/h";
    if (inMass && !bulkDensity.value) {
        return FieldError("a target in kg/h needs the bulk density", "target").dump();
    }
    solve.from = *from.value;
    solve.to = *to.value;
    // A kg/h target is converted with the bulk density, so solve.target always holds the
    // volumetric value; TargetOutOfReach is given that value only for a mass target.
    solve.target = inMass ? VolumetricOutput(*target.value, *bulkDensity.value) : *target.value;
    solve.logarithmic = parsed.value("log", false);
    solve.outsideRange = parsed.value("any", false);
    // The two faults about the ends point at a field of their own; both target faults fall through
    // to one message that quotes the target as typed, with its unit.
    if (const auto fault = CheckSolveRequest(solve)) {
        switch (*fault) {
        case SolveRequestFault::EqualEnds:
            return FieldError("from and to must differ", "to").dump();
        case SolveRequestFault::LogarithmicEndNotPositive:
            return FieldError("a logarithmic scan needs from and to above 0", "from").dump();
        case SolveRequestFault::TargetNotFinite:
        case SolveRequestFault::TargetBelowResolution:
            break;
        }
        const std::string given = "the target " + targetText + (inMass ? " kg/h" : " cm3/s");
        return FieldError(TargetOutOfReach(*fault, given, inMass ? std::optional<double>(solve.target) : std::nullopt),
                          "target")
            .dump();
    }
    const auto result = Solve(solve);
    if (const auto* seen = std::get_if<NoSolution>(&result)) {
        return Json{{"error", NoSolutionMessage(solve, *seen, bulkDensity.value)}}.dump();
    }
    const Solution& solution = std::get<Solution>(result);
    // FormatSolutionJson returns text, so it is parsed back and nested as an object rather than as
    // a string.
    return Json{{"solution", Json::parse(FormatSolutionJson(solve, solution, bulkDensity.value))},
                {"text", FormatSolutionText(solve, solution, bulkDensity.value)}}
        .dump();
}

} // namespace feedzone::web
