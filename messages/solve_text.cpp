#include "messages/solve_text.h"

#include "analysis/derived_quantities.h"
#include "model/number_text.h"
#include "model/parameter_table.h"

#include <cmath>

namespace feedzone {

namespace {

std::string CaseName(const SolveRequest& request)
{
    return "case " + CountText(request.caseIndex + 1);
}

// The mass output in kg/h, or nothing beyond the double range.
std::optional<std::string> MassText(double Q, double bulkDensity)
{
    const double mass = MassOutput(Q, bulkDensity);
    return std::isfinite(mass) ? std::optional<std::string>(ShortestNumberText(mass)) : std::nullopt;
}

} // namespace

std::string OutputText(double Q, std::optional<double> bulkDensity)
{
    std::string text = ShortestNumberText(Q) + " cm3/s";
    if (bulkDensity) {
        text += " (" + MassText(Q, *bulkDensity).value_or("beyond the double range in") + " kg/h)";
    }
    return text;
}

std::string FormatSolutionText(const SolveRequest& request, const Solution& solution, std::optional<double> bulkDensity)
{
    return std::string(kParameters[request.parameter].optionName) + " = " + ShortestNumberText(solution.value) +
           "\n" + CaseName(request) + " output: " + OutputText(solution.Q, bulkDensity) + "\n" +
           "iterations: " + CountText(solution.iterations) + " after a scan of " +
           CountText(solution.scanEvaluations) + " points\n";
}

std::string NoSolutionMessage(const SolveRequest& request, const NoSolution& reached, std::optional<double> bulkDensity)
{
    const std::string range = std::string(kParameters[request.parameter].optionName) + " from " +
                              ShortestNumberText(request.from) + " to " + ShortestNumberText(request.to);
    if (!reached.lowest || !reached.highest) {
        return CaseName(request) + " faults throughout " + range;
    }
    return CaseName(request) + " does not reach " + OutputText(request.target, bulkDensity) + " with " + range +
           ": its output there ranges from " + OutputText(*reached.lowest, bulkDensity) + " to " +
           OutputText(*reached.highest, bulkDensity);
}

} // namespace feedzone
