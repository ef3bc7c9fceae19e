// What the tornado chart shows, before any drawing: the rows by swing, each
// side's output and mark, where the bars start and the span of the axis.
#include "figures/tornado_rows.h"

#include "model/parameter_table.h"
#include "tests/support/default_parameters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace feedzone {
namespace {

// One chart to check: the parameters it is computed from and the zero-based index of the case it
// shows.
struct ChartCase {
    const char* name;
    OperatingParameters params;
    std::size_t caseIndex;
};

// The defaults; sides that fault and lie outside the range; a base whose Case 1
// faults while the diameter's high side computes.
const ChartCase kCharts[] = {
    {"defaults", test::DefaultParameters(), 0},
    {"f_bc 0.22", test::DefaultParametersWith([](OperatingParameters& p) { p.BarrelFrictionCircum = 0.22; }), 0},
    {"f_bc 0.22, case 3", test::DefaultParametersWith([](OperatingParameters& p) { p.BarrelFrictionCircum = 0.22; }), 2},
    {"D 1.05", test::DefaultParametersWith([](OperatingParameters& p) { p.BarrelDiameter = 1.05; }), 0},
};

// Fault is checked first, so a side without an output is Fault even if its point also breaks the
// range. A side with an output is OutsideRange only when its point carries a range violation.
TornadoEnd ExpectedEnd(const SensitivityPoint& point, std::size_t caseIndex)
{
    if (!CaseOutput(point, caseIndex)) {
        return TornadoEnd::Fault;
    }
    return point.rangeViolation ? TornadoEnd::OutsideRange : TornadoEnd::Inside;
}

TEST(TornadoRows, RowsFollowTheSwingsAndMarkEachSide)
{
    for (const ChartCase& c : kCharts) {
        SCOPED_TRACE(c.name);
        // A change of 0.2 moves each parameter to its low and high side, and the chart must report
        // that same change.
        const Sensitivity sensitivity = ComputeSensitivity(c.params, 0.2);
        const TornadoChart chart = MakeTornadoChart(sensitivity, c.caseIndex);
        EXPECT_EQ(chart.caseIndex, c.caseIndex);
        EXPECT_EQ(chart.change, 0.2);
        // The base is empty when the chosen case faults at the base point, as in the "D 1.05"
        // chart; the chart must then carry no base either.
        const std::optional<double> base = CaseOutput(sensitivity.basePoint, c.caseIndex);
        EXPECT_EQ(chart.base, base);
        EXPECT_EQ(chart.baseOutsideRange, sensitivity.basePoint.rangeViolation.has_value());
        // The rows must follow SwingOrder rank by rank, with one row for each parameter.
        const auto order = SwingOrder(sensitivity, c.caseIndex);
        ASSERT_EQ(chart.rows.size(), kParameterCount);
        // Strict on both ends: an output lying exactly on an edge of the axis counts as not shown,
        // so the axis must reach past every shown output.
        const auto shown = [&chart](double Q) { return chart.outputs.low < Q && Q < chart.outputs.high; };
        if (base) {
            EXPECT_TRUE(shown(*base));
        }
        for (std::size_t rank = 0; rank < kParameterCount; ++rank) {
            const TornadoRow& row = chart.rows[rank];
            SCOPED_TRACE(kParameters[row.parameter].optionName);
            EXPECT_EQ(row.parameter, order[rank]);
            EXPECT_EQ(row.swing, Swing(sensitivity, row.parameter, c.caseIndex));
            const ParameterSensitivity& result = sensitivity.parameters[row.parameter];
            // Pairs each side of the row with the matching low or high point of the sensitivity,
            // so both sides are checked by the same steps.
            for (const auto& [side, point] : {std::pair{&row.low, &result.low}, std::pair{&row.high, &result.high}}) {
                EXPECT_EQ(side->value, point->value);
                EXPECT_EQ(side->Q, CaseOutput(*point, c.caseIndex));
                EXPECT_EQ(side->end, ExpectedEnd(*point, c.caseIndex));
                // A faulted side has no output, so only computed outputs must fall inside the
                // axis.
                if (side->Q) {
                    EXPECT_TRUE(shown(*side->Q)) << *side->Q;
                }
            }
            // The anchor is the base when there is one. Otherwise it is the middle of both outputs
            // (low 80 and high 100 give 90), or the single output when only one side computes.
            // When neither side computes, the anchor is left unchecked.
            if (base) {
                EXPECT_EQ(row.anchor, *base);
            } else if (row.low.Q && row.high.Q) {
                EXPECT_EQ(row.anchor, (*row.low.Q + *row.high.Q) / 2.0);
            } else if (row.low.Q || row.high.Q) {
                EXPECT_EQ(row.anchor, row.low.Q ? *row.low.Q : *row.high.Q);
            }
        }
    }
}

// Outputs that hardly differ are shown about their middle, not as a span of nothing.
TEST(TornadoRows, FlatOutputsGetASpan)
{
    // A change of 1e-12 leaves the outputs almost equal, yet the axis must reach more than 0.5 to
    // each side of the base. This dereferences the base, so case index 1 must compute at the
    // defaults.
    const Sensitivity sensitivity = ComputeSensitivity(test::DefaultParameters(), 1e-12);
    const TornadoChart chart = MakeTornadoChart(sensitivity, 1);
    EXPECT_LT(chart.outputs.low, *chart.base - 0.5);
    EXPECT_GT(chart.outputs.high, *chart.base + 0.5);
}

} // namespace
} // namespace feedzone
