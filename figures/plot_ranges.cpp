/*
 * Builds what a sweep plot draws from points that arrive one at a time. PlotData::Add sends each
 * point's case outputs to a per-case ColumnThinner, which breaks segments at faults and poles and
 * keeps at most four points per column, and it merges neighbouring points with the same run status
 * and range violation into runs. EndRun turns the non-ok and out-of-range runs into shaded ranges
 * widened by half a step. Finish must follow the last Add, since it closes the open run and copies
 * the thinners' segments into the curves. Output, ClipToOutputs and the axis helpers then derive
 * spans, clipped pieces and ticks from the gathered data.
 */
#include "figures/plot_ranges.h"

#include "analysis/statuses.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace feedzone {

void ColumnThinner::Add(std::size_t index, std::size_t column, const CurvePoint& point)
{
    // A break or a change of column closes the column in progress; after a Break the column is
    // already closed, so EndColumn returns at once.
    if (m_broken || m_column != column) {
        EndColumn();
    }
    // m_broken starts true, so the first point always opens a segment; EndColumn relies on this
    // when it appends to m_segments.back(). Several Breaks in a row open only one segment.
    if (m_broken) {
        m_segments.emplace_back();
        m_broken = false;
    }
    const Kept kept{index, point};
    // The first point of a column is its first, lowest, highest and last at once.
    if (!m_column) {
        m_column = column;
        m_kept.fill(kept);
        return;
    }
    // The strict comparison keeps the earliest of equal lows, and the >= below keeps the latest of
    // equal highs.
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
    // Sorting by index restores sweep order, and the same point may fill several slots. Because
    // duplicates end up adjacent, comparing each slot with the one before drops them: a one-point
    // column yields one point, and a column with Q 5, 2, 8, 3 at indices 10 to 13 yields all four.
    std::array<Kept, kKeptPerColumn> kept = m_kept;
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
    // Returns a copy, and the thinner keeps its segments. A Break with no later point adds no
    // empty segment.
    EndColumn();
    return m_segments;
}

bool CrossesPole(const CaseValue& before, const CaseValue& after)
{
    // Signs are -1, 0 or 1, so any zero makes the product 0 and the points join. For example, Q 2
    // and phi 0.1 before, with Q -5 and phi 0.05 after, gives -1, a pole. With Q -1 and phi -0.05
    // after, it gives +1, a zero crossing.
    const auto sign = [](double value) { return (value > 0.0) - (value < 0.0); };
    return sign(before.Q) * sign(before.phi) * sign(after.Q) * sign(after.phi) < 0;
}

CurveSegment ThinnedCurve(const CurveSegment& segment, std::size_t runs)
{
    if (runs == 0 || segment.size() <= runs * kKeptPerColumn) {
        return segment;
    }
    // A rounded-up run length gives at most `runs` columns. For example, 10 points with runs 2
    // give run length 5 and columns 0 and 1, which keep at most 8 points. The thinner never
    // breaks, so Finish holds exactly one segment.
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
    // Needs at least one point, because it reads front() and back(). The spacing is the default
    // one.
    PlotData data(points.front().value, points.back().value, points.size());
    for (const SweepPoint& point : points) {
        data.Add(point);
    }
    data.Finish();
    return data;
}

void PlotData::Add(const SweepPoint& point)
{
    // AddSpread labels its band point with this value, so it must come after the point's Add.
    m_lastValue = point.value;
    AddToCurves(point);
    // Only a run that ends ok is shaded for its place outside the range.
    const std::optional<RangeViolation> violation =
        point.outcome.ending.kind == ModelEndingKind::Ok ? point.rangeViolation : std::nullopt;
    // Runs are matched by RunStatus rather than by the whole ending. Runs that end ok inside the
    // range are tracked too, so that they separate the shaded runs, but EndRun drops them.
    if (m_run && RunStatus(m_run->ending) == RunStatus(point.outcome.ending) && m_run->rangeViolation == violation) {
        m_run->last = point.value;
        return;
    }
    EndRun();
    m_run = Run{point.value, point.value, point.outcome.ending, violation};
}

void PlotData::AddToCurves(const SweepPoint& point)
{
    const std::size_t index = m_next++;
    // A short sweep keeps every point: each is a column of its own.
    const std::size_t column =
        m_steps <= kPlotColumns * kKeptPerColumn ? index
                                                 : static_cast<std::size_t>(static_cast<double>(index) *
                                                                            static_cast<double>(kPlotColumns) /
                                                                            static_cast<double>(m_steps));
    for (std::size_t c = 0; c < m_thinners.size(); ++c) {
        const CaseOutcome& outcome = point.outcome.cases[c];
        if (outcome.fault) {
            // Clearing the previous value keeps the pole test from comparing values across a
            // fault.
            m_thinners[c].Break();
            m_previous[c].reset();
            continue;
        }
        const CaseValue value{outcome.result.Q, outcome.result.phi};
        if (m_previous[c] && CrossesPole(*m_previous[c], value)) {
            m_thinners[c].Break();
        }
        m_thinners[c].Add(index, column, {point.value, value.Q});
        m_previous[c] = value;
    }
}

// A finished run of points becomes a range when its ending is not ok or it
// lies outside the physical range.
void PlotData::EndRun()
{
    // Fewer than two steps would leave no half step to widen by.
    if (!m_run || (m_run->ending.kind == ModelEndingKind::Ok && !m_run->rangeViolation) || m_steps < 2) {
        return;
    }
    // min and max let a descending sweep still give from < to.
    const double low = std::min(m_from, m_to);
    const double high = std::max(m_from, m_to);
    const double first = std::min(m_run->first, m_run->last);
    const double last = std::max(m_run->first, m_run->last);
    // The number of half steps across the interval. For example, 0 to 10 with 11 steps gives 20
    // half steps of 0.5, so a run from 3 to 5 shades 2.5 to 5.5, and a run at 0 shades 0 to 0.5
    // after clamping.
    const double halfSteps = 2.0 * static_cast<double>(m_steps - 1);
    if (m_spacing == SweepSpacing::Logarithmic) {
        // A logarithmic sweep from 1 to 100 with 3 steps has the factor 100^(1/4) ≈ 3.162, so a
        // run at 10 shades about 3.162 to 31.62.
        const double halfStepFactor = std::pow(high / low, 1.0 / halfSteps);
        m_ranges.push_back({std::max(first / halfStepFactor, low), std::min(last * halfStepFactor, high), m_run->ending,
                            m_run->rangeViolation});
        return;
    }
    const double halfStep = (high - low) / halfSteps;
    m_ranges.push_back({std::max(first - halfStep, low), std::min(last + halfStep, high), m_run->ending,
                        m_run->rangeViolation});
}

void PlotData::Finish()
{
    EndRun();
    m_run.reset();
    for (std::size_t c = 0; c < m_thinners.size(); ++c) {
        m_curves[c] = m_thinners[c].Finish();
    }
}

// The median is taken over the points the curves keep: all of them for a short
// sweep; for a long one the first, lowest, highest and last of each column,
// which hold the extremes exactly and the median closely enough for an axis.
void PlotData::AddSpread(const std::array<SampleSummary, kConveyingCases.size()>& cases)
{
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const SampleSummary& summary = cases[c];
        // A point with no completed samples ends the band; m_bandBroken starts true, so the first
        // point with samples opens a segment.
        if (summary.count == 0) {
            m_bandBroken[c] = true;
            continue;
        }
        if (m_bandBroken[c]) {
            m_bands[c].emplace_back();
            m_bandBroken[c] = false;
        }
        m_bands[c].back().push_back({m_lastValue, summary.p5, summary.p50, summary.p95});
    }
}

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
    for (const std::vector<BandSegment>& band : m_bands) {
        for (const BandSegment& segment : band) {
            for (const BandPoint& point : segment) {
                outputs.push_back(point.p5);
                outputs.push_back(point.p95);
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
    // For an even count this takes the upper of the two middle magnitudes. With outputs 1, 2, 3
    // and 100 it takes 3, so the reach is 9 and the span becomes 1 to 9.
    const auto middle = magnitudes.begin() + static_cast<std::ptrdiff_t>(magnitudes.size() / 2);
    std::nth_element(magnitudes.begin(), middle, magnitudes.end());
    const double reach = kOutputReach * *middle;
    // A zero median leaves the span unclamped.
    if (reach > 0.0) {
        range.low = std::max(range.low, -reach);
        range.high = std::min(range.high, reach);
    }
    const double magnitude = std::max(std::abs(range.low), std::abs(range.high));
    // With every output at 50 the span is 0, so the result is 49 to 51: the half width is at least
    // 1.
    if (range.high - range.low <= kFlatOutputSpan * magnitude) {
        const double middle = range.low / 2.0 + range.high / 2.0;
        const double half = std::max(1.0, kFlatOutputSpan * magnitude);
        return {middle - half, middle + half};
    }
    return range;
}

namespace {

// Where the line from a to b meets an edge of the outputs: the share t of the
// way and the edge's output.
struct EdgeCrossing {
    double t;
    double Q;
};

CurvePoint PointOnLine(const CurvePoint& a, const CurvePoint& b, const EdgeCrossing& crossing, bool logarithmicX)
{
    // The ends return the original points exactly, so unclipped stretches keep their data.
    if (crossing.t <= 0.0) {
        return a;
    }
    if (crossing.t >= 1.0) {
        return b;
    }
    const double t = crossing.t;
    // On a logarithmic axis the interpolation is geometric: from 1 to 100 at t = 0.5 gives 10.
    // This needs positive x.
    const double x = logarithmicX ? std::exp(std::log(a.x) * (1.0 - t) + std::log(b.x) * t) : a.x * (1.0 - t) + b.x * t;
    return {x, crossing.Q};
}

} // namespace

std::vector<CurveSegment> ClipToOutputs(const CurveSegment& segment, const OutputRange& outputs, bool logarithmicX)
{
    std::vector<CurveSegment> pieces;
    const auto inside = [&outputs](double q) { return q >= outputs.low && q <= outputs.high; };
    // A lone point has no line, so the loop below adds nothing for it.
    if (segment.size() == 1 && inside(segment.front().Q)) {
        pieces.push_back(segment);
    }
    bool open = false; // whether the last piece ends at the point before
    for (std::size_t i = 1; i < segment.size(); ++i) {
        const CurvePoint& a = segment[i - 1];
        const CurvePoint& b = segment[i];
        EdgeCrossing enter{0.0, a.Q};
        EdgeCrossing exit{1.0, b.Q};
        // A flat line outside the outputs shows nothing and closes the piece; a flat line inside
        // keeps t from 0 to 1.
        if (a.Q == b.Q && !inside(a.Q)) {
            open = false;
            continue;
        }
        if (a.Q != b.Q) {
            // Taken in halves, so that the difference of two outputs cannot overflow.
            const double rise = b.Q / 2.0 - a.Q / 2.0;
            EdgeCrossing low{(outputs.low / 2.0 - a.Q / 2.0) / rise, outputs.low};
            EdgeCrossing high{(outputs.high / 2.0 - a.Q / 2.0) / rise, outputs.high};
            if (rise < 0.0) {
                std::swap(low, high);
            }
            // Rising, the line enters at the low edge and leaves at the high one.
            enter = low.t > enter.t ? low : enter;
            exit = high.t < exit.t ? high : exit;
            // A line that only touches an edge shows nothing; one that crosses
            // the outputs so steeply that both edges round to one place shows
            // the stretch between them.
            if (enter.t > exit.t || (enter.t == exit.t && enter.Q == exit.Q)) {
                open = false;
                continue;
            }
        }
        // A new piece starts unless the last piece reached a and this line begins there unclipped.
        // In that case only the exit point is added.
        if (!open || enter.t > 0.0) {
            pieces.push_back({PointOnLine(a, b, enter, logarithmicX)});
        }
        pieces.back().push_back(PointOnLine(a, b, exit, logarithmicX));
        // The piece stays open only when it reaches b unclipped.
        open = exit.t >= 1.0;
    }
    return pieces;
}

std::vector<CurveSegment> CaseCurve(const std::vector<SweepPoint>& points, std::size_t caseIndex)
{
    // Each of these three wrappers builds a whole PlotData, so calling all three repeats the work.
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

bool IsNarrowRange(double low, double high)
{
    const double magnitude = std::max(std::abs(low), std::abs(high));
    // For example, 1 to 1 + 1e-10 is narrow against 1e-9 of 1, and 0 to 0 is narrow against
    // 1e-300.
    return high - low < std::max(kNarrowestRelativeSpan * magnitude, kNarrowestSpan);
}

EvenAxisScale EvenAxisScaleOver(double low, double high)
{
    EvenAxisScale scale{low, high};
    if (IsNarrowRange(low, high)) {
        const double middle = low / 2.0 + high / 2.0;
        const double span = std::max(kNarrowestRelativeSpan * std::abs(middle), kNarrowestSpan);
        constexpr double kLargest = std::numeric_limits<double>::max();
        // The clamp keeps low + span finite. For example, 5 to 5 becomes a span of 5e-9 centred on
        // 5, and 0 to 0 becomes about -5e-301 to 5e-301.
        scale.low = std::clamp(middle - span / 2.0, -kLargest, kLargest - span);
        scale.high = std::min(scale.low + span, kLargest);
    }
    scale.tickInterval = NiceTickInterval(scale.high - scale.low);
    const double magnitude = std::max(std::abs(scale.low), std::abs(scale.high));
    if (std::isfinite(scale.tickInterval) && scale.tickInterval > 0.0 && magnitude > 0.0) {
        // The digits from the leading one of the largest value down to the tick interval's.
        const double digits = std::floor(std::log10(magnitude)) - std::floor(std::log10(scale.tickInterval)) + 1.0;
        scale.labelDigits = static_cast<int>(std::clamp(digits, 6.0, 17.0));
    }
    return scale;
}

double NiceTickInterval(double span)
{
    constexpr double kTicks = 6.0;
    const double raw = span / kTicks;
    // The raw interval is split into a power of ten and a mantissa. A span of 17 gives a raw value
    // of 2.83, a power of 1 and a mantissa of 2.83, which is below 3, so the tick is 2.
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

PlotColor ShadeOf(const ShadedRange& range)
{
    // A range violation decides the shade first; among the other endings only Case1Negative counts
    // as rejected, and all others count as faults.
    if (range.rangeViolation) {
        return kOutsideRangeShade;
    }
    return range.ending.kind == ModelEndingKind::Case1Negative ? kRejectedShade : kFaultShade;
}

std::string ShadedRangeLabel(const ShadedRange& range)
{
    if (range.rangeViolation) {
        // The label follows the same order of cases as ShadeOf.
        return "outside the physical range: " + std::string(RangeConditionText(*range.rangeViolation));
    }
    const std::string status = RunStatusText(range.ending);
    return range.ending.kind == ModelEndingKind::Case1Negative ? status + ": run rejected" : status + ": run faults";
}

} // namespace feedzone
