// What `feedzone-cli sensitivity` prints for one case: the base output, its run
// and validity, then one row per parameter, the largest swing of the case's
// output first, with the values at both sides, the outputs there, the
// elasticity and each side's status and validity. Numbers as the limits table
// writes them.
#pragma once

#include "analysis/sensitivity.h"

#include <cstddef>
#include <string>

namespace feedzone {

// The change r as the percentage it was given as: the fewest digits that read
// back to r, with the decimal point moved two places, so that 99.9999999 stays
// 99.9999999 (not 100) and 7 stays 7 (not 7.000000000000001). Below 0.0001 it
// is written with an exponent, as "1e-10".
std::string ChangePercentText(double change);

std::string SensitivityText(const Sensitivity& sensitivity, std::size_t caseIndex);

} // namespace feedzone
