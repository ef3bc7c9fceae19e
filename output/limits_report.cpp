/*
 * Turns a zone report into the two forms the limits command prints. LimitsText builds a plain
 * table: named summary lines padded to a fixed width, a blank line, then one row per case of
 * fixed-width cells. LimitsJson puts the same figures into an ordered JSON object under fixed
 * keys. A figure held as an empty optional shows as "none" in the table and null in JSON. The
 * table adds kg/h and g/rev columns only when the report has a bulk density, while the JSON
 * objects always carry kg_per_h and g_per_rev, null where absent.
 */
#include "output/limits_report.h"

#include "messages/explanation.h"
#include "model/double_chars.h"
#include "model/number_text.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <utility>

namespace feedzone {

namespace {

// Significant digits passed to DoubleToChars in general format, so 3.14159265 reads "3.14159" and
// trailing zeros are dropped.
constexpr int kTableDigits = 6;
// Width of each table cell and of the name column of the summary lines.
constexpr int kTableWidth = 11;

} // namespace

std::string LimitsNumberText(std::optional<double> value)
{
    if (!value) {
        return "none";
    }
    // Zero-filled buffer large enough for a general-format double at six significant digits, sign
    // and exponent included; the text runs from its start to the returned end pointer.
    std::array<char, 64> text{};
    const auto end = DoubleToChars(text.data(), text.data() + text.size(), *value, std::chars_format::general,
                                   kTableDigits)
                         .ptr;
    return std::string(text.data(), end);
}

namespace {

std::string Cell(std::string text)
{
    // A text as wide as the cell or wider is kept whole, so it pushes the following columns of its
    // row to the right; the added space still separates it from the next cell.
    if (text.size() < kTableWidth) {
        text.append(kTableWidth - text.size(), ' ');
    }
    return text + ' ';
}

} // namespace

// The value, or null where it does not exist.
nlohmann::ordered_json JsonValue(std::optional<double> value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

std::string LimitsText(const ZoneReport& report)
{
    const ZoneLimits& limits = report.limits;
    std::string text;
    // The padding count is kTableWidth minus the name's length, so every name passed here must be
    // at most kTableWidth characters long.
    const auto line = [&text](std::string_view name, const std::string& value) {
        text += std::string(name) + std::string(kTableWidth - name.size(), ' ') + value + '\n';
    };
    line("B", LimitsNumberText(report.B));
    line("K", LimitsNumberText(report.K));
    line("c", LimitsNumberText(report.c));
    line("pr_max", LimitsNumberText(limits.prMax) + " (ln " + LimitsNumberText(limits.lnPrMax) + ")");
    line("ld_min", LimitsNumberText(limits.ldMin));
    line("run", RunStatusText(report.runStatus));
    // The reason line appears only when ExplainEnding gives text; a completed run leaves it out.
    const std::string reason = ExplainEnding(report.evaluation, report.params);
    if (!reason.empty()) {
        line("reason", reason);
    }
    line("validity", report.rangeViolation ? std::string(RangeConditionText(*report.rangeViolation))
                                           : std::string("inside the physical range"));
    text += '\n';
    std::string header;
    // Fixed columns first, the optional mass columns next, then "status" unpadded at the end of
    // the line.
    for (const std::string_view column : {"case", "flight", "root", "pressure", "M", "phi_deg", "Q_cm3/s", "Q_cm3/rev"}) {
        header += Cell(std::string(column));
    }
    if (report.bulkDensity) {
        header += Cell("kg/h") + Cell("g/rev");
    }
    text += header + "status\n";
    for (std::size_t i = 0; i < report.cases.size(); ++i) {
        const ZoneCaseFigures& row = report.cases[i];
        // Case numbers count from 1 while the index counts from 0.
        std::string cells = Cell(CountText(i + 1));
        for (const std::optional<double> value :
             {row.flight, row.root, row.pressure, row.M, row.phiDegrees, row.Q, row.QPerRevolution}) {
            cells += Cell(LimitsNumberText(value));
        }
        if (report.bulkDensity) {
            cells += Cell(LimitsNumberText(row.kgPerHour)) + Cell(LimitsNumberText(row.gramsPerRevolution));
        }
        // The status goes last and unpadded, so lines carry no trailing blanks.
        text += cells + std::string(row.status) + '\n';
    }
    return text;
}

std::string LimitsJson(const ZoneReport& report)
{
    const ZoneLimits& limits = report.limits;
    nlohmann::ordered_json json;
    json["run_status"] = RunStatusText(report.runStatus);
    // Unlike the table, the JSON always carries the reason key, an empty string when ExplainEnding
    // gives none.
    json["reason"] = ExplainEnding(report.evaluation, report.params);
    json["validity"] = report.rangeViolation ? nlohmann::ordered_json(RangeConditionText(*report.rangeViolation))
                                             : nlohmann::ordered_json(nullptr);
    json["B"] = JsonValue(report.B);
    json["K"] = JsonValue(report.K);
    json["c"] = JsonValue(report.c);
    json["pr_max"] = JsonValue(limits.prMax);
    json["ln_pr_max"] = JsonValue(limits.lnPrMax);
    json["ld_min"] = JsonValue(limits.ldMin);
    nlohmann::ordered_json cases = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < report.cases.size(); ++i) {
        const ZoneCaseFigures& row = report.cases[i];
        // The mass keys are always present here, null without a bulk density, so every case object
        // has the same keys.
        cases.push_back({{"case", i + 1},
                         {"flight", JsonValue(row.flight)},
                         {"root", JsonValue(row.root)},
                         {"pressure", JsonValue(row.pressure)},
                         {"M", JsonValue(row.M)},
                         {"phi_deg", JsonValue(row.phiDegrees)},
                         {"Q_cm3_per_s", JsonValue(row.Q)},
                         {"Q_cm3_per_rev", JsonValue(row.QPerRevolution)},
                         {"kg_per_h", JsonValue(row.kgPerHour)},
                         {"g_per_rev", JsonValue(row.gramsPerRevolution)},
                         {"status", row.status}});
    }
    json["cases"] = std::move(cases);
    // dump without an indent gives the whole object on one line; the newline ends it.
    return json.dump() + "\n";
}

} // namespace feedzone
