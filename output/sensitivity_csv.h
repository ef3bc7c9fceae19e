// The sensitivity as a CSV table, one record per parameter in the order of the
// parameter table: param, value, value_low and value_high, then for each case k
// elasticity<k>, Q<k>_low, Q<k>_high, status<k>_low and status<k>_high, then
// run_status_low, run_status_high, validity_low and validity_high. Statuses and
// validities as the sweep's CSV writes them; an empty field where a value does
// not exist.
#pragma once

#include "analysis/sensitivity.h"

#include <string>

namespace feedzone {

std::string SensitivityCsv(const Sensitivity& sensitivity);

} // namespace feedzone
