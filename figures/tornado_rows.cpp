/*
 * Builds one case's tornado chart: the base output, then a row per parameter in SwingOrder with
 * each side turned into a TornadoSide. Every known output is collected on the way, so that SpanOf
 * can size the axis over the base and all sides.
 */
#include "figures/tornado_rows.h"

#include <algorithm>
#include <cmath>

namespace feedzone {

namespace {

TornadoSide SideOf(const SensitivityPoint& point, std::size_t caseIndex)
{
    const std::optional<double> Q = CaseOutput(point, caseIndex);
    // A missing output marks the side as a fault even when the point also lies outside the range.
    const TornadoEnd end = !Q ? TornadoEnd::Fault : point.rangeViolation ? TornadoEnd::OutsideRange : TornadoEnd::Inside;
    return {point.value, Q, end};
}

// Low to high over the outputs known, widened by the margin; a single output or
// none as the sweep plot shows them flat.
OutputRange SpanOf(const std::vector<double>& outputs)
{
    if (outputs.empty()) {
        return {};
    }
    const auto [low, high] = std::minmax_element(outputs.begin(), outputs.end());
    const double margin = (*high - *low) * kTornadoMargin;
    // The negated test also treats a NaN margin as flat. Outputs 10 and 20 give a margin of 0.5
    // and the span 9.5 to 20.5, while a single output of 10 gives 9 to 11.
    if (!(margin > kFlatOutputSpan * std::max(std::abs(*low), std::abs(*high)))) {
        const double middle = (*low + *high) / 2.0;
        const double half = std::max(1.0, std::abs(middle) * kFlatOutputSpan);
        return {middle - half, middle + half};
    }
    return {*low - margin, *high + margin};
}

} // namespace

TornadoChart MakeTornadoChart(const Sensitivity& sensitivity, std::size_t caseIndex)
{
    TornadoChart chart;
    chart.caseIndex = caseIndex;
    chart.change = sensitivity.change;
    chart.base = CaseOutput(sensitivity.basePoint, caseIndex);
    chart.baseOutsideRange = sensitivity.basePoint.rangeViolation.has_value();
    std::vector<double> outputs;
    if (chart.base) {
        outputs.push_back(*chart.base);
    }
    for (const std::size_t p : SwingOrder(sensitivity, caseIndex)) {
        const ParameterSensitivity& result = sensitivity.parameters[p];
        TornadoRow row{p, SideOf(result.low, caseIndex), SideOf(result.high, caseIndex),
                       Swing(sensitivity, p, caseIndex), chart.base.value_or(0.0)};
        std::vector<double> sides;
        for (const TornadoSide* side : {&row.low, &row.high}) {
            if (side->Q) {
                sides.push_back(*side->Q);
                outputs.push_back(*side->Q);
            }
        }
        // Without a base, one known side anchors at its own output and two anchor at their middle.
        // With neither, the anchor stays 0.
        if (!chart.base && !sides.empty()) {
            row.anchor = (sides.front() + sides.back()) / 2.0;
        }
        chart.rows.push_back(row);
    }
    chart.outputs = SpanOf(outputs);
    return chart;
}

} // namespace feedzone
