// The sensitivity as one JSON object, the same from feedzone-cli, the Python
// module and the page: case (the chosen one, 1 to 4), change (the fraction r),
// Q (the four base outputs), status, case_status and validity of the base set,
// by_swing (the symbols by the chosen case's swing, the largest first) and
// parameters, in the order of the parameter table, each with param (the
// symbol), value, value_low and value_high (p(1 - r), p(1 + r)), elasticity,
// Q_low and Q_high (four each), status_low and status_high (the run's status),
// case_status_low and case_status_high (four each) and validity_low and
// validity_high. Statuses and validities are written as the sweep's CSV writes
// them, a validity null inside the physical range; an output is null where its
// case faults, an elasticity where it is undefined.
#pragma once

#include "analysis/sensitivity.h"

#include <cstddef>
#include <string>

namespace feedzone {

std::string SensitivityJson(const Sensitivity& sensitivity, std::size_t caseIndex);

} // namespace feedzone
