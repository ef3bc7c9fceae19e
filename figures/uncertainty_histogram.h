// What the histogram of an uncertainty run shows, worked out without drawing
// so that the command line and the page show the same bars: one case's outputs
// of the completed samples in bins of equal width, and the percentiles marked.
#pragma once

#include "analysis/sample_statistics.h"

#include <cstddef>
#include <span>
#include <vector>

namespace feedzone {

// The square root of the count of values, from 1 to kMostHistogramBins bins.
inline constexpr std::size_t kMostHistogramBins = 60;

// Bin i holds the values from low + i width to low + (i + 1) width, the last
// one its upper end too. The bins span the lowest to the highest value, a
// narrow range widened about its middle as an even axis widens it.
struct Histogram {
    double low = 0.0;
    double width = 1.0;
    std::vector<std::size_t> counts;
    double p5 = 0.0;
    double p50 = 0.0;
    double p95 = 0.0;
};

// No bins for no values.
Histogram HistogramOf(std::span<const double> values, const SampleSummary& summary);

} // namespace feedzone
