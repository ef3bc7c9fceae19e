// The words of a solve: the solution as text lines, and why no solution was
// found, in one line without the program's name. Numbers in the shortest form
// that reads back to the same double.
#pragma once

#include "analysis/solve.h"

#include <optional>
#include <string>
#include <string_view>

namespace feedzone {

// "75.5 cm3/s", and " (150 kg/h)" with a bulk density.
std::string OutputText(double Q, std::optional<double> bulkDensity);

// A target Solve refuses (TargetNotFinite or TargetBelowResolution), named as
// the front end took it ("--target 1e-320"); converted is the target in cm3/s
// where it was given in another unit: "--target 1e-320 is closer to 0 than the
// smallest output solve can resolve, 2.2250738585072014e-308 cm3/s in size;
// give 0 or a larger target".
std::string TargetOutOfReach(SolveRequestFault fault, std::string_view given, std::optional<double> converted);

// The value, the case's output there and the refinement's iterations, one line
// each, and a line naming the condition broken by a solution outside the
// physical range.
std::string FormatSolutionText(const SolveRequest& request, const Solution& solution, std::optional<double> bulkDensity);

// The target not reached, and what the scan saw: the outputs the case reaches
// at the accepted values, how many values fault or lie outside the physical
// range, where the output jumps across the target and where it reaches the
// target outside the range; or that the case faults throughout.
std::string NoSolutionMessage(const SolveRequest& request, const NoSolution& seen, std::optional<double> bulkDensity);

} // namespace feedzone
