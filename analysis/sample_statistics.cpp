/*
 * Summarizes a sample in a fixed order. The mean is summed in the span's order, and the standard
 * deviation is taken around that mean with n - 1. Three percentiles follow, each found by partial
 * selection that reorders the span in place.
 */
#include "analysis/sample_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace feedzone {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

double Percentile(std::span<double> values, double p)
{
    if (values.empty()) {
        return kNaN;
    }
    // h is the fractional rank; for example n = 5 and p = 95 give h = 3.8, at = 3 and fraction
    // 0.8.
    const double h = static_cast<double>(values.size() - 1) * (p / 100.0);
    const double below = std::floor(h);
    const auto at = static_cast<std::size_t>(below);
    const double fraction = h - below;
    // Afterwards no value past at is below values[at], so the next order statistic is the smallest
    // of that tail.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    const double lower = values[at];
    // p = 100, or a single value, puts at on the last element, which has no upper neighbour.
    if (at + 1 >= values.size()) {
        return lower;
    }
    const double upper = *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(at) + 1, values.end());
    const double difference = upper - lower;
    // In the example, fraction 0.8 works from upper: upper - 0.2 (upper - lower).
    return fraction >= 0.5 ? upper - difference * (1.0 - fraction) : lower + difference * fraction;
}

SampleSummary Summarize(std::span<double> values)
{
    SampleSummary summary{values.size(), kNaN, kNaN, kNaN, kNaN, kNaN};
    if (values.empty()) {
        return summary;
    }
    double sum = 0.0;
    for (const double value : values) {
        sum += value;
    }
    summary.mean = sum / static_cast<double>(values.size());
    // One value leaves sd as NaN.
    if (values.size() > 1) {
        double squares = 0.0;
        for (const double value : values) {
            squares += (value - summary.mean) * (value - summary.mean);
        }
        summary.sd = std::sqrt(squares / static_cast<double>(values.size() - 1));
    }
    // The mean and sd are taken before the percentiles reorder the span.
    summary.p5 = Percentile(values, 5.0);
    summary.p50 = Percentile(values, 50.0);
    summary.p95 = Percentile(values, 95.0);
    return summary;
}

} // namespace feedzone
