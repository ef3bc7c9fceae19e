/*
 * Works out what a sweep plot draws from the sweep points alone. CaseCurve cuts each case's
 * outputs into unbroken segments, and ThinnedCurve reduces a segment for drawing. ShadedRanges
 * groups neighbouring points with the same run ending other than ok into widened ranges.
 * PlotOutputRange and NiceTickInterval choose the y span and tick step. The functions keep no
 * state and can be called in any order.
 */
#include "cli/plot_ranges.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace feedzone::cli {

namespace {

bool SameEnding(const RunEnding& a, const RunEnding& b)
{
    if (a.kind != b.kind) {
        return false;
    }
    // Two faults count as the same ending only with the same kind and stage, so a change of stage
    // starts a new shaded range; other endings match on kind alone.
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
    // Assumes evenly spaced values and at least two points: 11 points from 0 to 10 give a half
    // step of 0.5.
    const double halfStep = std::abs(last - first) / static_cast<double>(points.size() - 1) / 2.0;
    return {std::min(first, last), std::max(first, last), halfStep};
}

ShadedRange Widened(double a, double b, const RunEnding& ending, const SweepSpan& span)
{
    // On that sweep, faults at 3, 4 and 5 give a range from 2.5 to 5.5, and a run at the first
    // point, 0, is clipped to 0 instead of -0.5.
    return {std::max(std::min(a, b) - span.halfStep, span.low),
            std::min(std::max(a, b) + span.halfStep, span.high), ending};
}

} // namespace

std::vector<CurveSegment> CaseCurve(const std::vector<SweepPoint>& points, std::size_t caseIndex)
{
    std::vector<CurveSegment> segments;
    // Starting broken makes the first computed point open a segment. A fault at index 2 of five
    // points gives the segments {0, 1} and {3, 4}, and a case that faults everywhere gets no
    // segment.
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

CurveSegment ThinnedCurve(const CurveSegment& segment, std::size_t runs)
{
    constexpr std::size_t kKeptPerRun = 4;
    if (runs == 0 || segment.size() <= runs * kKeptPerRun) {
        return segment;
    }
    // The run length is size / runs rounded up: 1000 points and 100 runs give runs of 10 with at
    // most 4 kept from each, so at most 400 points.
    const std::size_t runLength = (segment.size() + runs - 1) / runs;
    const auto byOutput = [](const CurvePoint& a, const CurvePoint& b) { return a.Q < b.Q; };
    CurveSegment thinned;
    for (std::size_t start = 0; start < segment.size(); start += runLength) {
        const auto first = segment.begin() + static_cast<std::ptrdiff_t>(start);
        const auto end = segment.begin() + static_cast<std::ptrdiff_t>(std::min(start + runLength, segment.size()));
        const auto [lowest, highest] = std::minmax_element(first, end, byOutput);
        std::array<CurveSegment::const_iterator, kKeptPerRun> kept{first, lowest, highest, end - 1};
        // Sorting the iterators puts the kept points back in curve order. The duplicate check then
        // drops a point kept twice, such as a first point that is also the lowest.
        std::sort(kept.begin(), kept.end());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (i == 0 || kept[i] != kept[i - 1]) {
                thinned.push_back(*kept[i]);
            }
        }
    }
    return thinned;
}

std::vector<ShadedRange> ShadedRanges(const std::vector<SweepPoint>& points)
{
    std::vector<ShadedRange> ranges;
    // Fewer than two points give SpanOf no step, so nothing is shaded.
    if (points.size() < 2) {
        return ranges;
    }
    const SweepSpan span = SpanOf(points);
    std::size_t i = 0;
    while (i < points.size()) {
        const RunEnding& ending = points[i].outcome.run;
        std::size_t end = i + 1;
        // Extends over the longest run of consecutive points with the same ending; runs that end
        // ok are skipped below.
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

OutputRange PlotOutputRange(const std::vector<SweepPoint>& points)
{
    std::vector<double> outputs;
    for (const SweepPoint& point : points) {
        for (const CaseOutcome& outcome : point.outcome.cases) {
            if (!outcome.fault) {
                outputs.push_back(outcome.result.Q);
            }
        }
    }
    if (outputs.empty()) {
        return {};
    }
    const auto [lowest, highest] = std::minmax_element(outputs.begin(), outputs.end());
    OutputRange range{*lowest, *highest};
    std::vector<double> magnitudes(outputs.size());
    std::transform(outputs.begin(), outputs.end(), magnitudes.begin(), [](double q) { return std::abs(q); });
    // Takes the element at size / 2, which is the upper median for an even count. Outputs 1, 2, 3
    // and 100 give a median magnitude of 3, a reach of 9 and a range from 1 to 9.
    const auto middle = magnitudes.begin() + static_cast<std::ptrdiff_t>(magnitudes.size() / 2);
    std::nth_element(magnitudes.begin(), middle, magnitudes.end());
    const double reach = kOutputReach * *middle;
    // A zero median leaves the full range unclipped.
    if (reach > 0.0) {
        range.low = std::max(range.low, -reach);
        range.high = std::min(range.high, reach);
    }
    // A flat range is opened by 1 on each side so that the axis has length.
    if (range.low == range.high) {
        return {range.low - 1.0, range.high + 1.0};
    }
    return range;
}

double NiceTickInterval(double span)
{
    constexpr double kTicks = 6.0;
    const double raw = span / kTicks;
    // Span 37 gives raw 6.17, magnitude 1, normalised 6.17 and a tick of 5. Span 100 gives raw
    // 16.7, magnitude 10, normalised 1.67 and a tick of 20.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normalised = raw / magnitude;
    if (normalised < 1.5) {
        return magnitude;
    }
    if (normalised < 3.0) {
        return 2.0 * magnitude;
    }
    if (normalised < 7.0) {
        return 5.0 * magnitude;
    }
    return 10.0 * magnitude;
}

} // namespace feedzone::cli
