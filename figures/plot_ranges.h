// What a sweep plot shows, worked out without any drawing and gathered while the
// sweep streams: the unbroken pieces of each case's output curve, kept per
// column of the plot for long sweeps, and the ranges of the swept value in which
// the window's run would be rejected or fault, or complete outside the model's
// physical range.
#pragma once

#include "analysis/physical_range.h"
#include "analysis/sample_statistics.h"
#include "analysis/sweep.h"
#include "run/evaluation.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace feedzone {

struct CurvePoint {
    double x = 0.0;
    double Q = 0.0;
};

// A case's spread at a point of a sweep under uncertainty: P5, median and P95
// of its output over the samples that complete inside the physical range.
struct BandPoint {
    double x = 0.0;
    double p5 = 0.0;
    double p50 = 0.0;
    double p95 = 0.0;
};

// Consecutive points at which some samples completed; a point without any breaks the band.
using BandSegment = std::vector<BandPoint>;

// Consecutive points at which the case computed; a faulted point breaks the
// curve, and so does a pole between two points.
using CurveSegment = std::vector<CurvePoint>;

// A case's computed output and its conveying angle in radians.
struct CaseValue {
    double Q = 0.0;
    double phi = 0.0;
};

// Whether a case's output goes through infinity between two neighbouring points
// of a sweep, so that its curve must not join them. The output has the factor
// tan phi / (tan theta_b + tan phi): it passes through zero with the angle, at
// the edge of the physical range, and through infinity where the denominator
// does, at phi = -theta_b, outside the range. The sign of Q times the sign of phi
// thus stays across a zero and flips across a pole, also when a step jumps over
// both. Inside the physical range both signs are positive: a curve there is
// never broken. A point with a zero output or angle lies on a zero and joins.
bool CrossesPole(const CaseValue& before, const CaseValue& after);

// Columns of a curve: about two per pixel of the plot's width. A sweep of up to
// kKeptPerColumn times as many points keeps every point.
inline constexpr std::size_t kPlotColumns = 2400;
inline constexpr std::size_t kKeptPerColumn = 4;

// Cuts curves down while their points arrive: of the points of each column of
// a segment it keeps the first, the lowest, the highest and the last, in order,
// so that ends and spikes stay where a plot can show them.
class ColumnThinner {
public:
    // Points come in order of their index; a new column or a break ends a column.
    void Add(std::size_t index, std::size_t column, const CurvePoint& point);
    void Break();

    // The segments so far, with the current column ended.
    std::vector<CurveSegment> Finish();

private:
    struct Kept {
        std::size_t index = 0;
        CurvePoint point;
    };
    void EndColumn();

    std::vector<CurveSegment> m_segments;
    bool m_broken = true;
    std::optional<std::size_t> m_column;
    std::array<Kept, kKeptPerColumn> m_kept; // first, lowest, highest, last of the column
};

// A segment cut down to about `runs` runs of consecutive points as ColumnThinner
// does; short segments stay whole.
CurveSegment ThinnedCurve(const CurveSegment& segment, std::size_t runs);

// A run of neighbouring points with the same ending other than ok, or ending ok
// outside the physical range with the same first condition broken, widened by
// half a step (in the logarithm for a logarithmic sweep) on each side within
// the swept interval; from < to. A rejected or faulting run lies outside the
// range too, and is shaded for its ending.
struct ShadedRange {
    double from = 0.0;
    double to = 0.0;
    ModelEnding ending;
    std::optional<RangeViolation> rangeViolation; // for a run that ends ok only
};

// The colours of a sweep plot, in every front end that draws one: a curve per
// case, in the order of the cases, and the shades of the ranges.
struct PlotColor {
    int red;
    int green;
    int blue;
    int alpha = 255;
};

inline constexpr std::array<PlotColor, 4> kCaseColors{{
    {0x1f, 0x77, 0xb4},
    {0x2c, 0xa0, 0x2c},
    {0xff, 0x7f, 0x0e},
    {0x94, 0x67, 0xbd},
}};
inline constexpr PlotColor kRejectedShade{0xf2, 0xc1, 0x4e, 110};
inline constexpr PlotColor kFaultShade{0xd6, 0x27, 0x28, 70};
inline constexpr PlotColor kOutsideRangeShade{0x17, 0xbe, 0xcf, 70};

// The shade of a range: outside the physical range, rejected, or faulting.
PlotColor ShadeOf(const ShadedRange& range);

// The label of a shaded range, as "case 1 negative: run rejected" or "outside
// the physical range: 0 < phi_1 < 90 deg".
std::string ShadedRangeLabel(const ShadedRange& range);

struct OutputRange {
    double low = 0.0;
    double high = 1.0;
};

// The span of Q the plot shows: all computed outputs, but no further from zero
// than kOutputReach times their median magnitude, so that the spikes next to a
// singular point do not flatten the rest of the map. 0 to 1 without outputs.
// Outputs that differ by less than kFlatOutputSpan of their size are shown
// flat, 1 cm3/s or that part of their size to each side of their middle.
inline constexpr double kOutputReach = 3.0;
inline constexpr double kFlatOutputSpan = 1e-4;

// Everything a sweep plot draws, gathered point by point in memory bounded by
// the number of columns and of shaded ranges, not by the number of points.
class PlotData {
public:
    PlotData(double from, double to, std::size_t steps, SweepSpacing spacing = SweepSpacing::Even);

    // The points of a whole sweep, already computed.
    static PlotData Of(const std::vector<SweepPoint>& points);

    // Points come in sweep order, `steps` of them; then Finish().
    void Add(const SweepPoint& point);
    // With a sweep under uncertainty, each point's spread after the point.
    void AddSpread(const std::array<SampleSummary, kConveyingCases.size()>& cases);
    void Finish();

    double From() const { return m_from; }
    double To() const { return m_to; }
    SweepSpacing Spacing() const { return m_spacing; }
    const std::vector<CurveSegment>& Curve(std::size_t caseIndex) const { return m_curves[caseIndex]; }
    const std::vector<ShadedRange>& Ranges() const { return m_ranges; }
    const std::vector<BandSegment>& Band(std::size_t caseIndex) const { return m_bands[caseIndex]; }
    // The span of the curves' outputs, and of the bands' P5 and P95.
    OutputRange Output() const;

private:
    struct Run {
        double first = 0.0;
        double last = 0.0;
        ModelEnding ending;
        std::optional<RangeViolation> rangeViolation;
    };
    void AddToCurves(const SweepPoint& point);
    void EndRun();

    double m_from;
    double m_to;
    std::size_t m_steps;
    SweepSpacing m_spacing;
    std::size_t m_next = 0;
    std::array<ColumnThinner, kConveyingCases.size()> m_thinners;
    std::array<std::optional<CaseValue>, kConveyingCases.size()> m_previous; // each case's last point, if it computed
    std::array<std::vector<CurveSegment>, kConveyingCases.size()> m_curves;
    std::optional<Run> m_run;
    std::vector<ShadedRange> m_ranges;
    double m_lastValue = 0.0;
    std::array<std::vector<BandSegment>, kConveyingCases.size()> m_bands;
    std::array<bool, kConveyingCases.size()> m_bandBroken{true, true, true, true};
};

// The pieces of a segment that lie within the outputs low to high, each cut
// where the segment's straight line between two points crosses the edge; the
// line runs straight in x, or in the logarithm of x on a logarithmic axis. A
// picture then needs no clipping of its own, which an SVG file does not keep.
std::vector<CurveSegment> ClipToOutputs(const CurveSegment& segment, const OutputRange& outputs, bool logarithmicX);

std::vector<CurveSegment> CaseCurve(const std::vector<SweepPoint>& points, std::size_t caseIndex);
std::vector<ShadedRange> ShadedRanges(const std::vector<SweepPoint>& points);
OutputRange PlotOutputRange(const std::vector<SweepPoint>& points);

// A tick distance of 1, 2 or 5 times a power of ten that gives about six ticks.
double NiceTickInterval(double span);

// An even axis: its ends, ticks at whole multiples of the interval, and labels
// with enough significant digits (at least six) to tell the ticks apart.
struct EvenAxisScale {
    double low = 0.0;
    double high = 1.0;
    double tickInterval = 1.0;
    int labelDigits = 6;
};

// A range narrower than kNarrowestRelativeSpan of its larger end, or than
// kNarrowestSpan near zero, such as a few units in the last place: its ticks
// would not be distinct doubles, nor can a logarithmic axis resolve it.
inline constexpr double kNarrowestRelativeSpan = 1e-9;
inline constexpr double kNarrowestSpan = 1e-300;
bool IsNarrowRange(double low, double high);

// About six ticks over [low, high]; a narrow range is widened about its middle
// to the narrowest span.
EvenAxisScale EvenAxisScaleOver(double low, double high);

} // namespace feedzone
