#include "output/sensitivity_table.h"

#include "analysis/statuses.h"
#include "output/limits_report.h"
#include "messages/case_names.h"
#include "model/double_chars.h"
#include "model/parameter_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <vector>

namespace feedzone {

namespace {

constexpr std::size_t kColumnGap = 2;
constexpr std::size_t kNameWidth = 11;
constexpr std::string_view kInsideRange = "inside";
// From a fraction to a percentage: the decimal point moves this many places.
constexpr int kPercentShift = 2;
// Where a percentage below 1 starts to be written with an exponent, as %g does.
constexpr int kLeastFixedExponent = -4;

using Row = std::vector<std::string>;

std::string Validity(const SensitivityPoint& point)
{
    return point.rangeViolation ? std::string(RangeConditionText(*point.rangeViolation)) : std::string(kInsideRange);
}

// The rows with each column as wide as its widest cell and a gap; the last
// column without trailing blanks.
std::string Aligned(const std::vector<Row>& rows)
{
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    std::string text;
    for (const Row& row : rows) {
        for (std::size_t i = 0; i + 1 < row.size(); ++i) {
            text += row[i] + std::string(widths[i] + kColumnGap - row[i].size(), ' ');
        }
        text += row.back() + '\n';
    }
    return text;
}

std::string Line(std::string_view name, const std::string& value)
{
    return std::string(name) + std::string(kNameWidth - name.size(), ' ') + value + '\n';
}

} // namespace

std::string ChangePercentText(double change)
{
    std::array<char, 64> buffer{};
    const char* end = DoubleToChars(buffer.data(), buffer.data() + buffer.size(), change).ptr;
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t e = text.find('e');
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view power = text.substr(e + 1);
        if (power.starts_with('+')) {
            power.remove_prefix(1);
        }
        std::from_chars(power.data(), power.data() + power.size(), exponent);
    }
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    std::string digits(mantissa.substr(0, point));
    if (point < mantissa.size()) {
        digits += mantissa.substr(point + 1);
    }
    // The percentage is 0.digits times ten to the power of place.
    int place = static_cast<int>(point) + exponent + kPercentShift;
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    digits.erase(0, first);
    place -= static_cast<int>(first);
    const int size = static_cast<int>(digits.size());
    if (place - 1 < kLeastFixedExponent) {
        const std::string rest = digits.substr(1);
        return digits.substr(0, 1) + (rest.empty() ? "" : "." + rest) + "e-" + (place > -9 ? "0" : "") +
               std::to_string(1 - place);
    }
    if (place <= 0) {
        return "0." + std::string(static_cast<std::size_t>(-place), '0') + digits;
    }
    if (place >= size) {
        return digits + std::string(static_cast<std::size_t>(place - size), '0');
    }
    return digits.substr(0, static_cast<std::size_t>(place)) + "." + digits.substr(static_cast<std::size_t>(place));
}

std::string SensitivityText(const Sensitivity& sensitivity, std::size_t caseIndex)
{
    const SensitivityPoint& base = sensitivity.basePoint;
    std::string text = std::string(kCaseNames[caseIndex]) + '\n';
    text += Line("change", ChangePercentText(sensitivity.change) + "% down and up");
    text += Line("Q", LimitsNumberText(CaseOutput(base, caseIndex)) + " cm3/s");
    text += Line("run", RunStatusText(base.evaluation.ending));
    text += Line("validity", base.rangeViolation ? std::string(RangeConditionText(*base.rangeViolation))
                                                 : std::string("inside the physical range"));
    text += '\n';
    std::vector<Row> rows{{"param", "value", "low", "high", "Q_low", "Q_high", "elasticity", "status_low",
                           "status_high", "validity_low", "validity_high"}};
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
