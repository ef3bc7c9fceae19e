/*
 * Counts one case's sample outputs into about √n bins of equal width spanning the lowest to
 * highest value, and copies the percentiles from the summary. For example, 100 values give 10
 * bins, while 10000 values would give 100 and are held to 60.
 */
#include "figures/uncertainty_histogram.h"

#include "figures/plot_ranges.h"

#include <algorithm>
#include <cmath>

namespace feedzone {

Histogram HistogramOf(std::span<const double> values, const SampleSummary& summary)
{
    Histogram histogram;
    histogram.p5 = summary.p5;
    histogram.p50 = summary.p50;
    histogram.p95 = summary.p95;
    if (values.empty()) {
        return histogram;
    }
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    double low = *lowest;
    double high = *highest;
    // Widening a narrow range keeps the width above zero, so the division below is defined.
    if (IsNarrowRange(low, high)) {
        const EvenAxisScale widened = EvenAxisScaleOver(low, high);
        low = widened.low;
        high = widened.high;
    }
    const auto root = static_cast<std::size_t>(std::sqrt(static_cast<double>(values.size())));
    const std::size_t bins = std::clamp<std::size_t>(root, 1, kMostHistogramBins);
    histogram.low = low;
    histogram.width = (high - low) / static_cast<double>(bins);
    histogram.counts.assign(bins, 0);
    for (const double value : values) {
        const double place = std::floor((value - low) / histogram.width);
        // The highest value lands exactly on place = bins, and the clamp puts it in the last bin.
        // For example, low 0, width 0.5 and 10 bins send 5 to bin 9.
        const auto bin = static_cast<std::size_t>(std::clamp(place, 0.0, static_cast<double>(bins - 1)));
        ++histogram.counts[bin];
    }
    return histogram;
}

} // namespace feedzone
