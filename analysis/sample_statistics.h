// The summary of a sample of outputs, computed the same way whatever order of
// work produced the sample: the mean summed in the sample's order, the standard
// deviation with n - 1, and percentiles as numpy.percentile gives them by
// default (method "linear").
#pragma once

#include <cstddef>
#include <span>

namespace feedzone {

// NaN where a statistic does not exist: all of them for an empty sample, the
// standard deviation for a single value.
struct SampleSummary {
    std::size_t count = 0;
    double mean = 0.0;
    double sd = 0.0;
    double p5 = 0.0;
    double p50 = 0.0;
    double p95 = 0.0;
};

// The percentile p (0 to 100) of the values: with h = (n - 1) p / 100 and the
// order statistics v, v[floor h] + (h - floor h)(v[floor h + 1] - v[floor h]),
// the difference taken from the upper value where h - floor h >= 1/2, as numpy
// interpolates. Reorders the values; O(n).
double Percentile(std::span<double> values, double p);

// The summary of the values in their order; reorders them for the percentiles.
SampleSummary Summarize(std::span<double> values);

} // namespace feedzone
