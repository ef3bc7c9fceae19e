// What `feedzone-cli limits` prints for one parameter set's zone report: a
// readable table or one JSON object.
#pragma once

#include "analysis/zone_report.h"

#include <optional>
#include <string>

namespace feedzone {

std::string LimitsText(const ZoneReport& report);

// A number of that table: six significant digits, as printf's %g writes them,
// or "none" for a value that does not exist.
std::string LimitsNumberText(std::optional<double> value);

// Keys run_status, reason ("" when the run completes), validity (null inside
// the physical range, else the broken condition), B, K, c, pr_max, ln_pr_max,
// ld_min and cases, a list of four objects with case, flight, root, pressure,
// M, phi_deg, Q_cm3_per_s, Q_cm3_per_rev, kg_per_h, g_per_rev and status; null
// where a value does not exist.
std::string LimitsJson(const ZoneReport& report);

} // namespace feedzone
