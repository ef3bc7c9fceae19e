/*
 * Builds the report behind the limits command and renders it two ways. MakeLimitsReport runs the
 * evaluation and the zone limits once. LimitsText and LimitsJson then read every case through
 * RowOf, so the table and the JSON derive each per-case value the same way and leave out the same
 * values. A value is shown as "none" in the table and null in the JSON when it is not finite, or
 * when it cannot exist because there is no force balance or the case faulted. Mass outputs carry
 * numbers only when the report holds a bulk density.
 */
#include "cli/limits_report.h"

#include "cli/csv.h"
#include "model/number_text.h"
#include "messages/explanation.h"
#include "cli/result_columns.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace feedzone::cli {

namespace {

// Screw speed is given per minute; dividing by 60 gives revolutions per second for the
// per-revolution output.
constexpr double kSecondsPerMinute = 60.0;
// Significant digits of table numbers in general format, so 1234567.0 shows as 1.23457e+06.
constexpr int kTableDigits = 6;
// Minimum column width in characters. Cell pads each text to this width and adds one space, so a
// wider text pushes the later columns right instead of being cut.
constexpr int kTableWidth = 11;

// What the table and the JSON show of one case; nothing where a value does not exist.
struct CaseRow {
    std::optional<double> flight;
    std::optional<double> root;
    std::optional<double> pressure;
    std::optional<double> M;
    std::optional<double> phiDegrees;
    std::optional<double> Q;
    // Volume per revolution: Q divided by revolutions per second.
    std::optional<double> QPerRevolution;
    std::optional<double> kgPerHour;
    std::optional<double> gramsPerRevolution;
    std::string_view status;
};

// Turns infinities and NaN into no value, so neither output prints them.
std::optional<double> Finite(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The product of two optional values. It is empty if either factor is empty or the product is not
// finite.
std::optional<double> Times(std::optional<double> value, std::optional<double> factor)
{
    return value && factor ? Finite(*value * *factor) : std::nullopt;
}

// Collects the values of case i. The balance terms and M come from the zone limits and are filled
// even when the case itself faulted. The outputs need a case without a fault, because result means
// nothing otherwise.
CaseRow RowOf(const LimitsReport& report, std::size_t i)
{
    CaseRow row;
    row.status = CaseStatusText(report.evaluation.cases[i]);
    if (report.limits.balance) {
        const CaseTerms& terms = report.limits.balance->terms[i];
        row.flight = Finite(terms.flight);
        row.root = Finite(terms.root);
        row.pressure = Finite(terms.pressure);
        row.M = Finite(report.limits.balance->M[i]);
    }
    const CaseOutcome& outcome = report.evaluation.cases[i];
    // A faulted case keeps its balance terms, but phi, Q and the derived outputs stay empty.
    if (outcome.fault) {
        return row;
    }
    row.phiDegrees = Finite(Degrees(outcome.result.phi));
    row.Q = Finite(outcome.result.Q);
    // Example: 30 rpm gives 0.5 rev/s, so a Q of 2 cm3/s is 4 cm3 per revolution. A screw speed of
    // zero makes the quotient infinite or NaN, which Finite turns into no value.
    const double revolutionsPerSecond = report.params.ScrewSpeed / kSecondsPerMinute;
    row.QPerRevolution = Finite(outcome.result.Q / revolutionsPerSecond);
    if (report.bulkDensity) {
        row.kgPerHour = Finite(MassOutput(outcome.result.Q, *report.bulkDensity));
        // Grams per revolution is volume per revolution times a density in g/cm3, so it is empty
        // whenever the volume per revolution is.
        row.gramsPerRevolution = Times(row.QPerRevolution, report.bulkDensity);
    }
    return row;
}

// Returns "none" for a missing value. Otherwise it uses to_chars in general format with six
// significant digits, which fits easily in the 64-character buffer.
std::string TableNumber(std::optional<double> value)
{
    if (!value) {
        return "none";
    }
    std::array<char, 64> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), *value, std::chars_format::general,
                                   kTableDigits)
                         .ptr;
    return std::string(text.data(), end);
}

// Pads to kTableWidth and adds one space, so short texts line up in columns.
std::string Cell(std::string text)
{
    if (text.size() < kTableWidth) {
        text.append(kTableWidth - text.size(), ' ');
    }
    return text + ' ';
}

// FormatCsvNumber gives an empty text for an infinity or a NaN. Such a value ends up as null here,
// the same as a missing one.
std::string JsonNumber(std::optional<double> value)
{
    const std::string text = value ? FormatCsvNumber(*value) : std::string();
    return text.empty() ? "null" : text;
}

// The texts here are plain ASCII without quotes or backslashes.
std::string JsonText(std::string_view text)
{
    std::string quoted = "\"";
    quoted += text;
    return quoted + '"';
}

} // namespace

// The evaluation and the zone limits are computed once here, so the text and the JSON of one
// report agree.
LimitsReport MakeLimitsReport(const OperatingParameters& params, std::optional<double> bulkDensity)
{
    return {params, EvaluateParameterSet(params), ComputeZoneLimits(params), bulkDensity};
}

std::string LimitsText(const LimitsReport& report)
{
    const ZoneLimits& limits = report.limits;
    std::string text;
    // Writes a name padded to the table width, then its value. Every name passed here is shorter
    // than kTableWidth, which the padding count requires.
    const auto line = [&text](std::string_view name, const std::string& value) {
        text += std::string(name) + std::string(kTableWidth - name.size(), ' ') + value + '\n';
    };
    // B, K and c are shown only when a force balance exists, even though K is read directly from
    // the limits.
    line("B", TableNumber(limits.balance ? Finite(limits.balance->B) : std::nullopt));
    line("K", TableNumber(limits.balance ? Finite(limits.K) : std::nullopt));
    line("c", TableNumber(limits.balance ? Finite(limits.balance->pressureFactor) : std::nullopt));
    // Example of one line: "pr_max" padded, then "12.5 (ln 2.52573)".
    line("pr_max", TableNumber(limits.prMax) + " (ln " + TableNumber(limits.lnPrMax) + ")");
    line("ld_min", TableNumber(limits.ldMin));
    line("run", RunStatusText(report.evaluation.ending));
    // The reason line is left out whenever ExplainEnding returns an empty text.
    const std::string reason = ExplainEnding(report.evaluation, report.params);
    if (!reason.empty()) {
        line("reason", reason);
    }
    text += '\n';
    std::string header;
    // These header names follow the same order as the values written per row below.
    for (const std::string_view column : {"case", "flight", "root", "pressure", "M", "phi_deg", "Q_cm3/s", "Q_cm3/rev"}) {
        header += Cell(std::string(column));
    }
    if (report.bulkDensity) {
        header += Cell("kg/h") + Cell("g/rev");
    }
    text += header + "status\n";
    // One row per conveying case, numbered from 1 in the first column.
    for (std::size_t i = 0; i < kConveyingCases.size(); ++i) {
        const CaseRow row = RowOf(report, i);
        std::string cells = Cell(CountText(i + 1));
        for (const std::optional<double> value :
             {row.flight, row.root, row.pressure, row.M, row.phiDegrees, row.Q, row.QPerRevolution}) {
            cells += Cell(TableNumber(value));
        }
        if (report.bulkDensity) {
            cells += Cell(TableNumber(row.kgPerHour)) + Cell(TableNumber(row.gramsPerRevolution));
        }
        text += cells + std::string(row.status) + '\n';
    }
    return text;
}

std::string LimitsJson(const LimitsReport& report)
{
    const ZoneLimits& limits = report.limits;
    // Builds the JSON on one line, in fixed key order, ending with a newline.
    std::string json = "{\"run_status\": " + JsonText(RunStatusText(report.evaluation.ending));
    json += ", \"B\": " + JsonNumber(limits.balance ? Finite(limits.balance->B) : std::nullopt);
    json += ", \"K\": " + JsonNumber(limits.balance ? Finite(limits.K) : std::nullopt);
    json += ", \"pr_max\": " + JsonNumber(limits.prMax);
    json += ", \"ln_pr_max\": " + JsonNumber(limits.lnPrMax);
    json += ", \"ld_min\": " + JsonNumber(limits.ldMin);
    json += ", \"cases\": [";
    for (std::size_t i = 0; i < kConveyingCases.size(); ++i) {
        const CaseRow row = RowOf(report, i);
        // Case objects after the first are preceded by a comma.
        json += i == 0 ? "{" : ", {";
        json += "\"case\": " + CountText(i + 1);
        json += ", \"flight\": " + JsonNumber(row.flight);
        json += ", \"root\": " + JsonNumber(row.root);
        json += ", \"pressure\": " + JsonNumber(row.pressure);
        json += ", \"M\": " + JsonNumber(row.M);
        json += ", \"phi_deg\": " + JsonNumber(row.phiDegrees);
        json += ", \"Q_cm3_per_s\": " + JsonNumber(row.Q);
        json += ", \"Q_cm3_per_rev\": " + JsonNumber(row.QPerRevolution);
        // kg_per_h is always present and is null without a bulk density; grams per revolution is
        // not written to the JSON.
        json += ", \"kg_per_h\": " + JsonNumber(row.kgPerHour);
        json += ", \"status\": " + JsonText(row.status) + "}";
    }
    return json + "]}\n";
}

} // namespace feedzone::cli
