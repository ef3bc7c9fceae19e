// Solving on the page: the value of a parameter at which a case reaches a target
// in cm3/s or kg/h, planned and worded as every front end's solve, with the
// words and the JSON of feedzone-cli solve and the numbers rounded for reading.
#include "web/module/page_api.h"

#include "analysis/derived_quantities.h"
#include "analysis/request_checks.h"
#include "analysis/solve.h"
#include "output/solve_json.h"
#include "figures/map_picture.h"
#include "messages/request_text.h"
#include "messages/solve_text.h"
#include "model/parameter_table.h"
#include "web/module/page_reading.h"

namespace feedzone::web {

namespace {

// The page's names for a solve's arguments, in the words of every front end's faults.
constexpr ArgumentNames kNames{"from", "to", "a logarithmic scan", "the bulk density", "the target",
                               "the target in kg/h", ' '};

Json FieldError(std::string message, std::string_view field)
{
    return Json{{"error", std::move(message)}, {"field", field}};
}

// The field that holds what a fault of the plan is about.
std::string_view FaultField(RequestFault fault)
{
    switch (fault) {
    case RequestFault::EqualEnds:
        return "to";
    case RequestFault::LogarithmicEnds:
        return "from";
    case RequestFault::BulkDensity:
    case RequestFault::TargetCount:
    case RequestFault::MassTargetWithoutBulkDensity:
    case RequestFault::TargetBeyondDoubles:
    case RequestFault::TargetBelowResolution:
        break;
    }
    return "target";
}

} // namespace

std::string SolveRequestAnswer(const std::string& request)
{
    const Json parsed = ParseRequest(request);
    const ParameterReadings readings = ReadParameters(parsed);
    const BulkDensityReading bulkDensity = ReadBulkDensity(parsed);
    const auto parameter = parsed.find("parameter");
    if (parameter == parsed.end() || !parameter->is_number_unsigned() || *parameter >= kParameterCount) {
        return FieldError("choose the parameter to solve for", "parameter").dump();
    }
    const int caseNumber = parsed.value("case", 0);
    if (caseNumber < 1 || caseNumber > static_cast<int>(kConveyingCases.size())) {
        return FieldError("choose a case from 1 to 4", "case").dump();
    }
    SolveQuestion question;
    question.request.parameter = parameter->get<std::size_t>();
    question.request.caseIndex = static_cast<std::size_t>(caseNumber - 1);
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        if (i != question.request.parameter && !readings.fields[i].value) {
            return FieldError("the inputs above do not all read", "parameter").dump();
        }
        question.request.base.*kParameters[i].field = readings.fields[i].value.value_or(0.0);
    }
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
    const bool inMass = TextOf(parsed, "unit") == "kg/h";
    question.request.from = *from.value;
    question.request.to = *to.value;
    question.request.logarithmic = parsed.value("log", false);
    question.request.outsideRange = parsed.value("any", false);
    (inMass ? question.targetMass : question.target) = target.value;
    question.bulkDensity = bulkDensity.value;
    const auto planned = PlanSolve(question);
    if (const auto* fault = std::get_if<SolvePlanFault>(&planned)) {
        const std::string densityText = TextOf(parsed, "bulkDensity");
        const TargetTexts given{inMass ? std::string_view() : targetText, inMass ? targetText : std::string_view(),
                                densityText};
        return FieldError(SolvePlanFaultText(*fault, kNames, given), FaultField(fault->fault)).dump();
    }
    const SolvePlan& plan = std::get<SolvePlan>(planned);
    const auto result = Solve(plan.request);
    if (const auto* seen = std::get_if<NoSolution>(&result)) {
        return Json{{"error", NoSolutionMessage(plan.request, *seen, plan.bulkDensity)}}.dump();
    }
    const Solution& solution = std::get<Solution>(result);
    Json rounded{{"value", MapLabelText(solution.value)}, {"Q", MapLabelText(solution.Q)}};
    if (plan.bulkDensity) {
        rounded["kgPerHour"] = MapLabelText(MassOutput(solution.Q, *plan.bulkDensity));
    }
    return Json{{"solution", Json::parse(FormatSolutionJson(plan.request, solution, plan.bulkDensity))},
                {"text", FormatSolutionText(plan.request, solution, plan.bulkDensity)},
                {"rounded", std::move(rounded)}}
        .dump();
}

} // namespace feedzone::web
