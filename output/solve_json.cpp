/*
 * Writes the result of a solve as one line of JSON: the solved parameter's option name and its
 * value, the case counted from 1, the output, the mass output, the iteration count and the
 * validity. Keys appear in the order they are set.
 */
#include "output/solve_json.h"

#include "analysis/derived_quantities.h"
#include "model/parameter_table.h"

#include <nlohmann/json.hpp>

namespace feedzone {

std::string FormatSolutionJson(const SolveRequest& request, const Solution& solution, std::optional<double> bulkDensity)
{
    nlohmann::ordered_json json;
    json["param"] = kParameters[request.parameter].optionName;
    json["value"] = solution.value;
    json["case"] = request.caseIndex + 1;
    json["Q_cm3_per_s"] = solution.Q;
    // Without a bulk density kg_per_h is null; with one it is MassOutput of the solved output.
    json["kg_per_h"] = bulkDensity ? nlohmann::ordered_json(MassOutput(solution.Q, *bulkDensity)) : nullptr;
    json["iterations"] = solution.iterations;
    json["validity"] = solution.rangeViolation ? nlohmann::ordered_json(RangeConditionText(*solution.rangeViolation))
                                               : nullptr;
    return json.dump() + "\n";
}

} // namespace feedzone
