// A solution as one JSON object with the keys param, value, case (1 to 4),
// Q_cm3_per_s, kg_per_h (null without a bulk density or beyond the double
// range), iterations and validity (null inside the physical range, else the
// condition the solution breaks, as the limits command gives it).
#pragma once

#include "analysis/solve.h"

#include <optional>
#include <string>

namespace feedzone {

std::string FormatSolutionJson(const SolveRequest& request, const Solution& solution, std::optional<double> bulkDensity);

} // namespace feedzone
