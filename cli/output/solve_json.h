// A solution as one JSON object with the keys param, value, Q_cm3_per_s,
// kg_per_h (null without a bulk density or beyond the double range) and iterations.
#pragma once

#include "analysis/solve.h"

#include <optional>
#include <string>

namespace feedzone::cli {

std::string FormatSolutionJson(const SolveRequest& request, const Solution& solution, std::optional<double> bulkDensity);

} // namespace feedzone::cli
