/*
 * Renders a finished uncertainty run from one request and result, either as one ordered JSON
 * object or as a plain-text table. Both list the varied parameters in table order and the four
 * counts with their shares of request.samples. Both then give, per case, the count and the
 * statistics of Q, adding mass-output percentiles only when a bulk density is given. Non-finite
 * statistics become null in JSON. In the table they are handed to LimitsNumberText as no value.
 */
#include "output/uncertainty_report.h"

#include "analysis/derived_quantities.h"
#include "output/limits_report.h"
#include "messages/uncertainty_text.h"
#include "model/number_text.h"
#include "model/parameter_table.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <string_view>

namespace feedzone {

namespace {

// Cell adds one space after this width, so a short text takes 13 characters.
constexpr int kCellWidth = 12;

nlohmann::ordered_json Statistic(double value)
{
    // A non-finite statistic is written as an explicit null, as the header comment promises for
    // statistics that do not exist.
    return std::isfinite(value) ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr);
}

double Mass(double Q, double bulkDensity)
{
    // A non-finite Q is passed on unchanged rather than converted, so Statistic and StatisticText
    // still see it as missing.
    return std::isfinite(Q) ? MassOutput(Q, bulkDensity) : Q;
}

double Share(std::size_t count, std::size_t samples)
{
    // For example, 250 of 1000 samples gives 0.25. With zero samples this is 0/0, which gives NaN.
    return static_cast<double>(count) / static_cast<double>(samples);
}

struct Count {
    std::string_view name;
    std::size_t count;
};

// The fixed order sets both the order of the JSON count and share keys and the order of the text
// rows.
std::array<Count, 4> Counts(const UncertaintyResult& result)
{
    return {{{"completed", result.completed},
             {"faulted", result.faulted},
             {"rejected", result.rejected},
             {"invalid", result.invalid}}};
}

std::string Cell(std::string text)
{
    // Longer texts are neither padded nor cut, only followed by one space. For example, "samples"
    // (7 characters) gets 5 padding spaces plus the separator, 13 characters in all.
    if (text.size() < kCellWidth) {
        text.append(kCellWidth - text.size(), ' ');
    }
    return text + ' ';
}

std::string StatisticText(double value)
{
    return LimitsNumberText(std::isfinite(value) ? std::optional<double>(value) : std::nullopt);
}

} // namespace

std::string UncertaintyJson(const UncertaintyRequest& request, const UncertaintyResult& result,
                            std::optional<double> bulkDensity)
{
    nlohmann::ordered_json json;
    json["samples"] = request.samples;
    json["seed"] = request.seed;
    json["sobol"] = request.sequence == UnitSequence::Sobol;
    nlohmann::ordered_json vary = nlohmann::ordered_json::array();
    for (const VariedParameter& varied : VariedInTableOrder(request)) {
        const Distribution& distribution = varied.distribution;
        nlohmann::ordered_json values = nlohmann::ordered_json::array();
        // Only the first DistributionValueCount(kind) entries of values belong to that kind of
        // distribution, so only those are written.
        for (std::size_t i = 0; i < DistributionValueCount(distribution.kind); ++i) {
            values.push_back(distribution.values[i]);
        }
        vary.push_back({{"param", kParameters[varied.parameter].optionName},
                        {"distribution", kDistributionNames[static_cast<std::size_t>(distribution.kind)]},
                        {"values", std::move(values)}});
    }
    json["vary"] = std::move(vary);
    nlohmann::ordered_json shares;
    // One pass fills two places: the counts go in as top-level keys, and the shares go into the
    // nested shares object under the same names.
    for (const Count& count : Counts(result)) {
        json[std::string(count.name)] = count.count;
        shares[std::string(count.name)] = Share(count.count, request.samples);
    }
    json["shares"] = std::move(shares);
    json["bulk_density"] = bulkDensity ? nlohmann::ordered_json(*bulkDensity) : nlohmann::ordered_json(nullptr);
    nlohmann::ordered_json cases = nlohmann::ordered_json::array();
    // Cases are stored from index 0 but written numbered from 1.
    for (std::size_t c = 0; c < result.cases.size(); ++c) {
        const SampleSummary& summary = result.cases[c];
        nlohmann::ordered_json row{{"case", c + 1},         {"count", summary.count},
                                   {"mean", Statistic(summary.mean)}, {"sd", Statistic(summary.sd)},
                                   {"p5", Statistic(summary.p5)},     {"p50", Statistic(summary.p50)},
                                   {"p95", Statistic(summary.p95)}};
        if (bulkDensity) {
            row["kg_per_h_p5"] = Statistic(Mass(summary.p5, *bulkDensity));
            row["kg_per_h_p50"] = Statistic(Mass(summary.p50, *bulkDensity));
            row["kg_per_h_p95"] = Statistic(Mass(summary.p95, *bulkDensity));
        }
        cases.push_back(std::move(row));
    }
    json["cases"] = std::move(cases);
    // dump() with no indent gives the whole object on one line, and the newline ends it.
    return json.dump() + "\n";
}

std::string UncertaintyText(const UncertaintyRequest& request, const UncertaintyResult& result,
                            std::optional<double> bulkDensity)
{
    std::string text = Cell("samples") + CountText(request.samples) + " (seed " + CountText(request.seed) +
                       (request.sequence == UnitSequence::Sobol ? ", Sobol points" : ", pseudo-random") + ")\n";
    for (const VariedParameter& varied : VariedInTableOrder(request)) {
        text += Cell(std::string(kParameters[varied.parameter].optionName)) + DistributionText(varied.distribution) +
                '\n';
    }
    for (const Count& count : Counts(result)) {
        text += Cell(std::string(count.name)) + CountText(count.count) + " (" +
                StatisticText(100.0 * Share(count.count, request.samples)) + " %)\n";
    }
    text += "\nQ in cm3/s over the completed samples\n";
    std::string header = Cell("case") + Cell("count");
    for (const std::string_view column : {"mean", "sd", "p5", "p50", "p95"}) {
        header += Cell(std::string(column));
    }
    if (bulkDensity) {
        header += Cell("kg/h p5") + Cell("kg/h p50") + Cell("kg/h p95");
    }
    // The last cell's padding would leave trailing spaces, so the line is cut after its last
    // non-space character.
    text += header.substr(0, header.find_last_not_of(' ') + 1) + '\n';
    for (std::size_t c = 0; c < result.cases.size(); ++c) {
        const SampleSummary& summary = result.cases[c];
        std::string row = Cell(CountText(c + 1)) + Cell(CountText(summary.count));
        for (const double value : {summary.mean, summary.sd, summary.p5, summary.p50, summary.p95}) {
            row += Cell(StatisticText(value));
        }
        if (bulkDensity) {
            // The mass columns reuse the Q percentiles converted. A non-finite percentile stays
            // non-finite through Mass and prints as no value.
            for (const double value : {summary.p5, summary.p50, summary.p95}) {
                row += Cell(StatisticText(Mass(value, *bulkDensity)));
            }
        }
        text += row.substr(0, row.find_last_not_of(' ') + 1) + '\n';
    }
    return text;
}

} // namespace feedzone
