/*
 * Prints the sensitivity of one case as text. A heading with the case name comes first, then
 * summary lines for the change, the base output, its run status and its validity. After that comes
 * an aligned table with one row per parameter, ordered by swing for that case. Numbers go through
 * LimitsNumberText, so absent values read "none". Aligned sizes each column to its widest cell
 * after all rows are built, so the whole table must exist before any text is written.
 */
#include "output/sensitivity_table.h"

#include "analysis/statuses.h"
#include "output/limits_report.h"
#include "messages/case_names.h"
#include "model/parameter_table.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace feedzone {

namespace {

constexpr std::size_t kColumnGap = 2;
constexpr std::size_t kNameWidth = 11;
// Short word for a point inside the physical range, used in table cells; the summary line writes
// the full phrase.
constexpr std::string_view kInsideRange = "inside";

using Row = std::vector<std::string>;

std::string Validity(const SensitivityPoint& point)
{
    return point.rangeViolation ? std::string(RangeConditionText(*point.rangeViolation)) : std::string(kInsideRange);
}

// The rows with each column as wide as its widest cell and a gap; the last
// column without trailing blanks.
std::string Aligned(const std::vector<Row>& rows)
{
    // The header row sets the column count; every row must have as many cells, and rows must not
    // be empty, as front and back require.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    std::string text;
    for (const Row& row : rows) {
        // All but the last cell get padded to the column width plus the gap: with width 5, cell
        // "B" gets 5 + 2 - 1 = 6 spaces.
        for (std::size_t i = 0; i + 1 < row.size(); ++i) {
            text += row[i] + std::string(widths[i] + kColumnGap - row[i].size(), ' ');
        }
        text += row.back() + '\n';
    }
    return text;
}

std::string Line(std::string_view name, const std::string& value)
{
    // The padding count is kNameWidth minus the name's length, so names must be at most kNameWidth
    // characters.
    return std::string(name) + std::string(kNameWidth - name.size(), ' ') + value + '\n';
}

} // namespace

std::string SensitivityText(const Sensitivity& sensitivity, std::size_t caseIndex)
{
    const SensitivityPoint& base = sensitivity.basePoint;
    // caseIndex counts from 0 and must index kCaseNames.
    std::string text = std::string(kCaseNames[caseIndex]) + '\n';
    // The fraction is shown as a percentage: a change of 0.1 reads "10% down and up".
    text += Line("change", LimitsNumberText(sensitivity.change * 100.0) + "% down and up");
    text += Line("Q", LimitsNumberText(CaseOutput(base, caseIndex)) + " cm3/s");
    text += Line("run", RunStatusText(base.evaluation.ending));
    text += Line("validity", base.rangeViolation ? std::string(RangeConditionText(*base.rangeViolation))
                                                 : std::string("inside the physical range"));
    text += '\n';
    std::vector<Row> rows{{"param", "value", "low", "high", "Q_low", "Q_high", "elasticity", "status_low",
                           "status_high", "validity_low", "validity_high"}};
    // Rows follow SwingOrder for the chosen case, the largest swing first.
    for (const std::size_t p : SwingOrder(sensitivity, caseIndex)) {
        const ParameterSensitivity& result = sensitivity.parameters[p];
        rows.push_back({std::string(kParameters[p].optionName), LimitsNumberText(sensitivity.base.*kParameters[p].field),
                        LimitsNumberText(result.low.value), LimitsNumberText(result.high.value),
                        LimitsNumberText(CaseOutput(result.low, caseIndex)),
                        LimitsNumberText(CaseOutput(result.high, caseIndex)),
                        LimitsNumberText(result.elasticity[caseIndex]), RunStatusText(result.low.evaluation.ending),
                        RunStatusText(result.high.evaluation.ending), Validity(result.low), Validity(result.high)});
    }
    return text + Aligned(rows);
}

} // namespace feedzone
