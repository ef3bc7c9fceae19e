// The words of a solve: the solution as text lines, and why no solution was
// found, in one line without the program's name. Numbers in the shortest form
// that reads back to the same double.
#pragma once

#include "analysis/solve.h"

#include <optional>
#include <string>

namespace feedzone {

// "75.5 cm3/s", and " (150 kg/h)" with a bulk density.
std::string OutputText(double Q, std::optional<double> bulkDensity);

std::string FormatSolutionText(const SolveRequest& request, const Solution& solution, std::optional<double> bulkDensity);

// The target not reached, and the outputs the case reaches in the range, or
// that it faults throughout.
std::string NoSolutionMessage(const SolveRequest& request, const NoSolution& reached, std::optional<double> bulkDensity);

} // namespace feedzone
