/*
 * Reduces a sweep's points to what a plot draws: curves for each case, greyed ranges and an output
 * axis span. PlotData takes the points in sweep order through Add, then Finish, and only then are
 * its curves, ranges or output read; Of does all three. Each case's ColumnThinner groups points
 * into columns and keeps only a column's first, lowest, highest and last point, and a fault cuts
 * that case's curve into segments.
 */
#include "cli/plot/plot_ranges.h"

#include "analysis/statuses.h"

#include <algorithm>
#include <cmath>

namespace feedzone::cli {

void ColumnThinner::Add(std::size_t index, std::size_t column, const CurvePoint& point)
{
    // A fault or a new column flushes the column held so far into the current segment.
    if (m_broken || m_column != column) {
        EndColumn();
    }
    // The first point after a fault opens a new segment, so the curve shows a gap there.
    if (m_broken) {
        m_segments.emplace_back();
        m_broken = false;
    }
    const Kept kept{index, point};
    // Slot 0 stays the first point, 1 tracks the lowest Q, 2 the highest (a tie goes to the later
    // point) and 3 the last.
    if (!m_column) {
        m_column = column;
        m_kept.fill(kept);
        return;
    }
    if (point.Q < m_kept[1].point.Q) {
        m_kept[1] = kept;
    }
    if (point.Q >= m_kept[2].point.Q) {
        m_kept[2] = kept;
    }
    m_kept[3] = kept;
}

void ColumnThinner::Break()
{
    EndColumn();
    m_broken = true;
}

void ColumnThinner::EndColumn()
{
    if (!m_column) {
        return;
    }
    std::array<Kept, kKeptPerColumn> kept = m_kept;
    // Sorting by index writes kept points in sweep order, and a point filling several slots is
    // written once, so a one-point column yields one point.
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.index < b.index; });
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i == 0 || kept[i].index != kept[i - 1].index) {
            m_segments.back().push_back(kept[i].point);
        }
    }
    m_column.reset();
}

std::vector<CurveSegment> ColumnThinner::Finish()
{
    EndColumn();
    return m_segments;
}

CurveSegment ThinnedCurve(const CurveSegment& segment, std::size_t runs)
{
    if (runs == 0 || segment.size() <= runs * kKeptPerColumn) {
        return segment;
    }
    // runLength rounds up, so when thinning, 1005 points in 100 runs give runs of 11 and 92
    // columns, the last holding 4 points.
    const std::size_t runLength = (segment.size() + runs - 1) / runs;
    ColumnThinner thinner;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        thinner.Add(i, i / runLength, segment[i]);
    }
    return thinner.Finish().front();
}

PlotData::PlotData(double from, double to, std::size_t steps, SweepSpacing spacing)
    : m_from(from), m_to(to), m_steps(steps), m_spacing(spacing)
{
}

PlotData PlotData::Of(const std::vector<SweepPoint>& points)
{
    PlotData data(points.front().value, points.back().value, points.size());
    for (const SweepPoint& point : points) {
        data.Add(point);
    }
    data.Finish();
    return data;
}

void PlotData::Add(const SweepPoint& point)
{
    const std::size_t index = m_next++;
    // A short sweep keeps every point: each is a column of its own.
    const std::size_t column =
        m_steps <= kPlotColumns * kKeptPerColumn ? index
                                                 : static_cast<std::size_t>(static_cast<double>(index) *
                                                                            static_cast<double>(kPlotColumns) /
                                                                            static_cast<double>(m_steps));
    // Every case's thinner sees each point; a faulted case only breaks its curve.
    for (std::size_t c = 0; c < m_thinners.size(); ++c) {
        const CaseOutcome& outcome = point.outcome.cases[c];
        if (outcome.fault) {
            m_thinners[c].Break();
        } else {
            m_thinners[c].Add(index, column, {point.value, outcome.result.Q});
        }
    }
    // Points extend the run while their status matches; the run keeps the ending of its first
    // point.
    if (m_run && RunStatus(m_run->ending) == RunStatus(point.outcome.ending)) {
        m_run->last = point.value;
        return;
    }
    EndRun();
    m_run = Run{point.value, point.value, point.outcome.ending};
}

// A finished run of points becomes a range when its ending is not ok.
void PlotData::EndRun()
{
    // Runs that end ok give no range, and neither does a sweep under two steps, whose step width
    // would divide by zero.
    if (!m_run || m_run->ending.kind == ModelEndingKind::Ok || m_steps < 2) {
        return;
    }
    const double low = std::min(m_from, m_to);
    const double high = std::max(m_from, m_to);
    const double first = std::min(m_run->first, m_run->last);
    const double last = std::max(m_run->first, m_run->last);
    // A run widens by half a step each way, clamped to the sweep: 0 to 10 in 11 steps gives 0.5,
    // so a run from 3 to 5 shades 2.5 to 5.5.
    const double halfSteps = 2.0 * static_cast<double>(m_steps - 1);
    if (m_spacing == SweepSpacing::Logarithmic) {
        // On a logarithmic sweep the half step is a factor: 1 to 100 in 3 steps gives about 3.16,
        // so a run at 10 shades 3.16 to 31.6.
        const double halfStepFactor = std::pow(high / low, 1.0 / halfSteps);
        m_ranges.push_back({std::max(first / halfStepFactor, low), std::min(last * halfStepFactor, high), m_run->ending});
        return;
    }
    const double halfStep = (high - low) / halfSteps;
    m_ranges.push_back({std::max(first - halfStep, low), std::min(last + halfStep, high), m_run->ending});
}

void PlotData::Finish()
{
    EndRun();
    // Clearing the run stops a repeated Finish from adding its range twice.
    m_run.reset();
    for (std::size_t c = 0; c < m_thinners.size(); ++c) {
        m_curves[c] = m_thinners[c].Finish();
    }
}

// The median is taken over the points the curves keep: all of them for a short
// sweep; for a long one the first, lowest, highest and last of each column,
// which hold the extremes exactly and the median closely enough for an axis.
OutputRange PlotData::Output() const
{
    std::vector<double> outputs;
    for (const std::vector<CurveSegment>& curve : m_curves) {
        for (const CurveSegment& segment : curve) {
            for (const CurvePoint& point : segment) {
                outputs.push_back(point.Q);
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
    const auto middle = magnitudes.begin() + static_cast<std::ptrdiff_t>(magnitudes.size() / 2);
    std::nth_element(magnitudes.begin(), middle, magnitudes.end());
    // Capping both ends at kOutputReach times the median magnitude stops a few huge outputs from
    // squashing the rest: for 1, 2, 3 and 1000 the median taken is 3. A zero median caps nothing.
    const double reach = kOutputReach * *middle;
    if (reach > 0.0) {
        range.low = std::max(range.low, -reach);
        range.high = std::min(range.high, reach);
    }
    // A flat curve at 5 gets the axis 4 to 6.
    if (range.low == range.high) {
        return {range.low - 1.0, range.high + 1.0};
    }
    return range;
}

std::vector<CurveSegment> CaseCurve(const std::vector<SweepPoint>& points, std::size_t caseIndex)
{
    return PlotData::Of(points).Curve(caseIndex);
}

std::vector<ShadedRange> ShadedRanges(const std::vector<SweepPoint>& points)
{
    return PlotData::Of(points).Ranges();
}

OutputRange PlotOutputRange(const std::vector<SweepPoint>& points)
{
    return PlotData::Of(points).Output();
}

double NiceTickInterval(double span)
{
    // Aims at about six ticks by rounding the raw step to 1, 2, 5 or 10 times its power of ten: a
    // span of 37 gives 6.17, so 5.
    constexpr double kTicks = 6.0;
    const double raw = span / kTicks;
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
