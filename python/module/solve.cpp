// Solving for one parameter as feedzone-cli's solve does: the question checked
// by PlanSolve (a ValueError in its words), the solve with the GIL released,
// and the solution as a dict with the keys and values of --format json, or the
// message that no value reaches the target.
#include "python/module/parameters.h"
#include "python/module/registration.h"
#include "python/module/values.h"

#include "analysis/derived_quantities.h"
#include "analysis/request_checks.h"
#include "messages/solve_text.h"
#include "model/number_text.h"
#include "model/parameter_table.h"

#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <variant>

namespace feedzone::python {

namespace {

namespace py = pybind11;

std::string TextOf(const std::optional<double>& value)
{
    return value ? ShortestNumberText(*value) : std::string();
}

py::dict SolutionDict(const SolveRequest& request, const Solution& solution, std::optional<double> bulkDensity)
{
    py::dict result;
    result["param"] = py::str(std::string(kParameters[request.parameter].optionName));
    result["value"] = NumberOrNone(solution.value);
    result["case"] = request.caseIndex + 1;
    result["Q_cm3_per_s"] = NumberOrNone(solution.Q);
    result["kg_per_h"] = NumberOrNone(bulkDensity ? std::optional(MassOutput(solution.Q, *bulkDensity)) : std::nullopt);
    result["iterations"] = solution.iterations;
    result["validity"] = ValidityOrNone(solution.rangeViolation);
    return result;
}

// (True, the solution's dict) or (False, why no value reaches the target).
pybind11::tuple Solve(std::size_t parameter, double from, double to, std::size_t caseIndex,
                      std::optional<double> target, std::optional<double> targetMass,
                      std::optional<double> bulkDensity, bool logarithmic, bool outsideRange,
                      const ParameterValues& base)
{
    const SolveQuestion question{
        {parameter, from, to, caseIndex, 0.0, ParameterSet(base), logarithmic, outsideRange},
        target, targetMass, bulkDensity};
    const auto planned = PlanSolve(question);
    if (const auto* fault = std::get_if<SolvePlanFault>(&planned)) {
        const std::string targetText = TextOf(target);
        const std::string massText = TextOf(targetMass);
        const std::string densityText = TextOf(bulkDensity);
        throw pybind11::value_error(SolvePlanFaultText(*fault, kArgumentNames, {targetText, massText, densityText}));
    }
    const SolvePlan& plan = std::get<SolvePlan>(planned);
    std::variant<Solution, NoSolution> result;
    {
        pybind11::gil_scoped_release released;
        result = feedzone::Solve(plan.request);
    }
    if (const auto* seen = std::get_if<NoSolution>(&result)) {
        const std::string hint =
            seen->outsideSolutions > 0 ? " (outside_range=True accepts values outside the physical range)" : "";
        return pybind11::make_tuple(false, NoSolutionMessage(plan.request, *seen, plan.bulkDensity) + hint);
    }
    return pybind11::make_tuple(true, SolutionDict(plan.request, std::get<Solution>(result), plan.bulkDensity));
}

} // namespace

void RegisterSolve(pybind11::module_& module)
{
    using pybind11::arg;
    module.def("solve", &Solve, arg("parameter"), arg("lo"), arg("hi"), arg("case_index"), arg("target"),
               arg("target_kg_h"), arg("bulk_density"), arg("log"), arg("outside_range"), arg("values"));
}

} // namespace feedzone::python
