/*
 * Builds the sensitivity JSON for one chosen case. Helpers turn a sensitivity point into its
 * per-case outputs, case statuses and validity; ParameterObject gathers one parameter's values,
 * elasticities and both sides' results. Only by_swing depends on the chosen case, while the
 * parameters list follows the parameter table. ordered_json keeps keys in the order they are set.
 */
#include "output/sensitivity_json.h"

#include "analysis/statuses.h"
#include "model/parameter_table.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

namespace feedzone {

namespace {

using Json = nlohmann::ordered_json;

Json Value(std::optional<double> value)
{
    return value ? Json(*value) : Json(nullptr);
}

// One entry per case, null where CaseOutput gives no value.
Json Outputs(const SensitivityPoint& point)
{
    Json outputs = Json::array();
    for (std::size_t c = 0; c < kConveyingCases.size(); ++c) {
        outputs.push_back(Value(CaseOutput(point, c)));
    }
    return outputs;
}

Json CaseStatuses(const SensitivityPoint& point)
{
    Json statuses = Json::array();
    for (const CaseOutcome& outcome : point.evaluation.cases) {
        statuses.push_back(CaseStatusText(outcome));
    }
    return statuses;
}

Json Validity(const SensitivityPoint& point)
{
    return point.rangeViolation ? Json(RangeConditionText(*point.rangeViolation)) : Json(nullptr);
}

Json ParameterObject(const Sensitivity& sensitivity, std::size_t parameter)
{
    const ParameterSensitivity& result = sensitivity.parameters[parameter];
    Json elasticity = Json::array();
    // One elasticity per case, null where it is undefined.
    for (const std::optional<double>& value : result.elasticity) {
        elasticity.push_back(Value(value));
    }
    // The run status goes under status_low and status_high, and the per-case statuses under
    // case_status_low and case_status_high.
    return {{"param", kParameters[parameter].optionName},
            {"value", sensitivity.base.*kParameters[parameter].field},
            {"value_low", result.low.value},
            {"value_high", result.high.value},
            {"elasticity", std::move(elasticity)},
            {"Q_low", Outputs(result.low)},
            {"Q_high", Outputs(result.high)},
            {"status_low", RunStatusText(result.low.evaluation.ending)},
            {"status_high", RunStatusText(result.high.evaluation.ending)},
            {"case_status_low", CaseStatuses(result.low)},
            {"case_status_high", CaseStatuses(result.high)},
            {"validity_low", Validity(result.low)},
            {"validity_high", Validity(result.high)}};
}

} // namespace

std::string SensitivityJson(const Sensitivity& sensitivity, std::size_t caseIndex)
{
    Json json;
    // caseIndex counts from 0; the JSON case counts from 1.
    json["case"] = caseIndex + 1;
    json["change"] = sensitivity.change;
    json["Q"] = Outputs(sensitivity.basePoint);
    json["status"] = RunStatusText(sensitivity.basePoint.evaluation.ending);
    json["case_status"] = CaseStatuses(sensitivity.basePoint);
    json["validity"] = Validity(sensitivity.basePoint);
    Json order = Json::array();
    // SwingOrder ranks parameter indices by the chosen case; they are written as option names.
    for (const std::size_t parameter : SwingOrder(sensitivity, caseIndex)) {
        order.push_back(kParameters[parameter].optionName);
    }
    json["by_swing"] = std::move(order);
    Json parameters = Json::array();
    for (std::size_t p = 0; p < kParameterCount; ++p) {
        parameters.push_back(ParameterObject(sensitivity, p));
    }
    json["parameters"] = std::move(parameters);
    return json.dump() + "\n";
}

} // namespace feedzone
