// What a sweep plot shows, worked out without any drawing: the unbroken pieces of
// each case's output curve and the ranges of the swept value in which the
// window's run would be rejected or fault.
#pragma once

#include "cli/operating_point.h"
#include "cli/sweep.h"

#include <cstddef>
#include <vector>

namespace feedzone::cli {

struct CurvePoint {
    double x = 0.0;
    double Q = 0.0;
};

// Consecutive points at which the case computed; a faulted point breaks the curve.
using CurveSegment = std::vector<CurvePoint>;

std::vector<CurveSegment> CaseCurve(const std::vector<SweepPoint>& points, std::size_t caseIndex);

// A segment cut down for drawing: of each of about `runs` runs of consecutive
// points it keeps the first, the lowest, the highest and the last, in order, so
// that ends and spikes stay where a plot can show them. Short segments stay whole.
CurveSegment ThinnedCurve(const CurveSegment& segment, std::size_t runs);

// A run of neighbouring points with the same ending other than ok, widened by
// half a step on each side within the swept interval; from < to.
struct ShadedRange {
    double from = 0.0;
    double to = 0.0;
    RunEnding ending;
};

std::vector<ShadedRange> ShadedRanges(const std::vector<SweepPoint>& points);

struct OutputRange {
    double low = 0.0;
    double high = 1.0;
};

// The span of Q the plot shows: all computed outputs, but no further from zero
// than kOutputReach times their median magnitude, so that the spikes next to a
// singular point do not flatten the rest of the map. 0 to 1 without outputs.
inline constexpr double kOutputReach = 3.0;
OutputRange PlotOutputRange(const std::vector<SweepPoint>& points);

// A tick distance of 1, 2 or 5 times a power of ten that gives about six ticks.
double NiceTickInterval(double span);

} // namespace feedzone::cli
