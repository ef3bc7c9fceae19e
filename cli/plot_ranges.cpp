#include "cli/plot_ranges.h"

#include <algorithm>
#include <cmath>

namespace feedzone::cli {

namespace {

bool SameEnding(const RunEnding& a, const RunEnding& b)
{
    if (a.kind != b.kind) {
        return false;
    }
    return a.kind != RunEndingKind::Fault || (a.faultKind == b.faultKind && a.faultStage == b.faultStage);
}

// The swept interval and half the distance between neighbouring values.
struct SweepSpan {
    double low = 0.0;
    double high = 0.0;
    double halfStep = 0.0;
};

SweepSpan SpanOf(const std::vector<SweepPoint>& points)
{
    const double first = points.front().value;
    const double last = points.back().value;
    const double halfStep = std::abs(last - first) / static_cast<double>(points.size() - 1) / 2.0;
    return {std::min(first, last), std::max(first, last), halfStep};
}

ShadedRange Widened(double a, double b, const RunEnding& ending, const SweepSpan& span)
{
    return {std::max(std::min(a, b) - span.halfStep, span.low),
            std::min(std::max(a, b) + span.halfStep, span.high), ending};
}

} // namespace

std::vector<CurveSegment> CaseCurve(const std::vector<SweepPoint>& points, std::size_t caseIndex)
{
    std::vector<CurveSegment> segments;
    bool broken = true;
    for (const SweepPoint& point : points) {
        const CaseOutcome& outcome = point.outcome.cases[caseIndex];
        if (outcome.fault) {
            broken = true;
            continue;
        }
        if (broken) {
            segments.emplace_back();
            broken = false;
        }
        segments.back().push_back({point.value, outcome.result.Q});
    }
    return segments;
}

std::vector<ShadedRange> ShadedRanges(const std::vector<SweepPoint>& points)
{
    std::vector<ShadedRange> ranges;
    if (points.size() < 2) {
        return ranges;
    }
    const SweepSpan span = SpanOf(points);
    std::size_t i = 0;
    while (i < points.size()) {
        const RunEnding& ending = points[i].outcome.run;
        std::size_t end = i + 1;
        while (end < points.size() && SameEnding(points[end].outcome.run, ending)) {
            ++end;
        }
        if (ending.kind != RunEndingKind::Ok) {
            ranges.push_back(Widened(points[i].value, points[end - 1].value, ending, span));
        }
        i = end;
    }
    return ranges;
}

} // namespace feedzone::cli
