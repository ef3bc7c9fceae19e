/*
 * ComputeSensitivity first evaluates the base set. For each parameter, it then evaluates the two
 * points one tiny relative step on either side, giving a central-difference elasticity per case.
 * It also evaluates the two points at the full change down and up, recording their range
 * violations. Swing and SwingOrder use those two sides to rank parameters by how far a case's
 * output moves. Parameters are addressed by their index into kParameters, whose member pointers
 * With writes through.
 */
#include "analysis/sensitivity.h"

#include "model/parameter_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace feedzone {

namespace {

SensitivityPoint EvaluatePoint(const OperatingParameters& params, double value)
{
    // The range check needs the evaluation, so it is filled in afterwards.
    SensitivityPoint point{value, EvaluateParameterSet(params), std::nullopt};
    point.rangeViolation = FirstRangeViolation(params, point.evaluation);
    return point;
}

OperatingParameters With(OperatingParameters params, std::size_t parameter, double value)
{
    // Only the copy taken by value changes; the caller's set is left as it was.
    params.*kParameters[parameter].field = value;
    return params;
}

std::optional<double> CaseOutput(const Evaluation& evaluation, std::size_t caseIndex)
{
    const CaseOutcome& outcome = evaluation.cases[caseIndex];
    // A faulted case yields nothing, whatever its result holds.
    return outcome.fault ? std::nullopt : std::optional<double>(outcome.result.Q);
}

bool SameSign(double a, double b)
{
    // 0 has neither sign, so an output of 0 at either point withholds the elasticity.
    return (a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0);
}

} // namespace

bool UsableSensitivityChange(double change)
{
    // r = 1 would put the low side at 0; larger r would flip the parameter's sign.
    return change > 0.0 && change < 1.0;
}

double ElasticityStep()
{
    static const double step = std::cbrt(std::numeric_limits<double>::epsilon());
    return step;
}

DifferencePoints ElasticityDifferencePoints(double value)
{
    const double step = ElasticityStep();
    // For a negative value, below is the larger double, but both differences in
    // ElasticityFromDifference are taken in the same order, so the quotient keeps its sign.
    return {value * (1.0 - step), value * (1.0 + step)};
}

std::optional<double> ElasticityFromDifference(double value, const DifferencePoints& points, std::optional<double> atValue,
                                               std::optional<double> below, std::optional<double> above)
{
    // Checked before value, so p = 0 with an output of 0 or a fault still gives nothing.
    if (!atValue || *atValue == 0.0) {
        return std::nullopt;
    }
    if (value == 0.0) {
        return 0.0;
    }
    // Worked case Q = p^2 at p = 2: above - below = 16h, divided by Q = 4 gives 4h, times p gives
    // 8h, over the points' spacing 4h gives 2.
    if (!below || !above || !SameSign(*below, *atValue) || !SameSign(*above, *atValue)) {
        return std::nullopt;
    }
    // (dQ / Q) / (dp / p), dp as the two doubles lie apart.
    return (*above - *below) / *atValue * value / (points.above - points.below);
}

std::optional<double> CaseOutput(const SensitivityPoint& point, std::size_t caseIndex)
{
    return CaseOutput(point.evaluation, caseIndex);
}

Sensitivity ComputeSensitivity(const OperatingParameters& base, double change)
{
    Sensitivity sensitivity;
    sensitivity.base = base;
    sensitivity.change = change;
    // The base point's value field is 0 and is not read.
    sensitivity.basePoint = EvaluatePoint(base, 0.0);
    for (std::size_t p = 0; p < kParameterCount; ++p) {
        const double value = base.*kParameters[p].field;
        ParameterSensitivity& result = sensitivity.parameters[p];
        const DifferencePoints points = ElasticityDifferencePoints(value);
        std::optional<Evaluation> below;
        std::optional<Evaluation> above;
        // At p = 0 both difference points are 0, so they are skipped and the p = 0 branch gives
        // the elasticity.
        if (value != 0.0) {
            below = EvaluateParameterSet(With(base, p, points.below));
            above = EvaluateParameterSet(With(base, p, points.above));
        }
        for (std::size_t c = 0; c < kConveyingCases.size(); ++c) {
            result.elasticity[c] = ElasticityFromDifference(
                value, points, CaseOutput(sensitivity.basePoint, c), below ? CaseOutput(*below, c) : std::nullopt,
                above ? CaseOutput(*above, c) : std::nullopt);
        }
        // The full change r; at p = 0 both sides are 0 as well.
        const double low = value * (1.0 - change);
        const double high = value * (1.0 + change);
        result.low = EvaluatePoint(With(base, p, low), low);
        result.high = EvaluatePoint(With(base, p, high), high);
    }
    return sensitivity;
}

double Swing(const Sensitivity& sensitivity, std::size_t parameter, std::size_t caseIndex)
{
    const std::optional<double> base = CaseOutput(sensitivity.basePoint, caseIndex);
    const ParameterSensitivity& result = sensitivity.parameters[parameter];
    const std::optional<double> low = CaseOutput(result.low, caseIndex);
    const std::optional<double> high = CaseOutput(result.high, caseIndex);
    // A faulted side falls back to the base output; if the base faulted too, that end stays empty
    // and the swing is 0.
    const std::optional<double> lowEnd = low ? low : base;
    const std::optional<double> highEnd = high ? high : base;
    // For example, low faulted, base 5 and high 8 give a swing of 3.
    return lowEnd && highEnd ? std::abs(*highEnd - *lowEnd) : 0.0;
}

std::array<std::size_t, kParameterCount> SwingOrder(const Sensitivity& sensitivity, std::size_t caseIndex)
{
    std::array<std::size_t, kParameterCount> order{};
    std::array<double, kParameterCount> swings{};
    for (std::size_t p = 0; p < kParameterCount; ++p) {
        order[p] = p;
        swings[p] = Swing(sensitivity, p, caseIndex);
    }
    // The descending comparison puts the largest swing first; stable_sort keeps ties in parameter
    // order.
    std::stable_sort(order.begin(), order.end(), [&swings](std::size_t a, std::size_t b) { return swings[a] > swings[b]; });
    return order;
}

} // namespace feedzone
