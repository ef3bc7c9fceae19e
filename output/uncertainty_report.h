// What `feedzone-cli uncertainty` prints for a finished run: a readable table or
// one JSON object, the same object the Python module and the page hand on.
#pragma once

#include "analysis/uncertainty.h"

#include <optional>
#include <string>

namespace feedzone {

// Keys samples, seed, sobol, vary (a list of objects with param, distribution
// and values, in table order), completed, faulted, rejected, invalid, shares
// (the four counts over samples), bulk_density (null without one) and cases, a
// list of four objects with case, count (the completed samples whose output the
// statistics take), mean, sd, p5, p50, p95 of Q in cm3/s and, with a bulk
// density, kg_per_h_p5, kg_per_h_p50, kg_per_h_p95; null where a statistic
// does not exist (no completed sample; sd of one).
std::string UncertaintyJson(const UncertaintyRequest& request, const UncertaintyResult& result,
                            std::optional<double> bulkDensity);

// The counts with their shares, then a table of the statistics per case with
// six significant digits.
std::string UncertaintyText(const UncertaintyRequest& request, const UncertaintyResult& result,
                            std::optional<double> bulkDensity);

} // namespace feedzone
