/*
 * Builds a ZoneReport from one evaluation and one ComputeZoneLimits of the same set. Each case's
 * figures are then read from the finished report, so the evaluation, limits, params and bulk
 * density must be in place before FiguresOf runs.
 */
#include "analysis/zone_report.h"

#include "analysis/derived_quantities.h"

#include <cmath>
#include <cstddef>

namespace feedzone {

namespace {

std::optional<double> Finite(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Empty when either side is empty, or when the product leaves the double range.
std::optional<double> Times(std::optional<double> value, std::optional<double> factor)
{
    return value && factor ? Finite(*value * *factor) : std::nullopt;
}

ZoneCaseFigures FiguresOf(const ZoneReport& report, std::size_t i)
{
    ZoneCaseFigures figures;
    const CaseOutcome& outcome = report.evaluation.cases[i];
    figures.status = CaseStatusText(outcome);
    // The balance terms come from the limits, not the case outcome, so a faulted case still shows
    // F, R, P and M when the geometry held.
    if (report.limits.balance) {
        const CaseTerms& terms = report.limits.balance->terms[i];
        figures.flight = Finite(terms.flight);
        figures.root = Finite(terms.root);
        figures.pressure = Finite(terms.pressure);
        figures.M = Finite(report.limits.balance->M[i]);
    }
    if (outcome.fault) {
        return figures;
    }
    figures.phiDegrees = Finite(Degrees(outcome.result.phi));
    figures.Q = Finite(outcome.result.Q);
    figures.QPerRevolution = Finite(OutputPerRevolution(outcome.result.Q, report.params.ScrewSpeed));
    if (report.bulkDensity) {
        figures.kgPerHour = Finite(MassOutput(outcome.result.Q, *report.bulkDensity));
        // cm3 per revolution times g/cm3 gives grams; kgPerHour comes from Q directly through
        // MassOutput.
        figures.gramsPerRevolution = Times(figures.QPerRevolution, report.bulkDensity);
    }
    return figures;
}

} // namespace

ZoneReport MakeZoneReport(const OperatingParameters& params, std::optional<double> bulkDensity)
{
    // The empty braces are filled below, from members already set here.
    ZoneReport report{params, bulkDensity, EvaluateParameterSet(params), {}, ComputeZoneLimits(params), {}, {}, {}, {}, {}};
    report.runStatus = report.evaluation.ending;
    if (report.limits.balance) {
        report.B = Finite(report.limits.balance->B);
        report.K = Finite(report.limits.K);
        report.c = Finite(report.limits.balance->pressureFactor);
    }
    for (std::size_t i = 0; i < report.cases.size(); ++i) {
        report.cases[i] = FiguresOf(report, i);
    }
    report.rangeViolation = FirstRangeViolation(params, report.evaluation);
    return report;
}

} // namespace feedzone
