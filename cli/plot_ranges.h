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

// A run of neighbouring points with the same ending other than ok, widened by
// half a step on each side within the swept interval; from < to.
struct ShadedRange {
    double from = 0.0;
    double to = 0.0;
    RunEnding ending;
};

std::vector<ShadedRange> ShadedRanges(const std::vector<SweepPoint>& points);

} // namespace feedzone::cli
