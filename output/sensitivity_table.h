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

std::string SensitivityText(const Sensitivity& sensitivity, std::size_t caseIndex);

} // namespace feedzone
