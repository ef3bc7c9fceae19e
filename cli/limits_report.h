// What `feedzone-cli limits` prints for one parameter set: each case's force
// balance and output, B and K, the zone's highest pressure ratio and shortest
// L/D, and how a run would end, as a readable table or as one JSON object.
#pragma once

#include "model/operating_parameters.h"
#include "run/evaluation.h"
#include "analysis/zone_limits.h"

#include <optional>
#include <string>

namespace feedzone::cli {

struct LimitsReport {
    OperatingParameters params;
    Evaluation evaluation;
    ZoneLimits limits;
    std::optional<double> bulkDensity; // g/cm3; adds the mass outputs
};

LimitsReport MakeLimitsReport(const OperatingParameters& params, std::optional<double> bulkDensity);

std::string LimitsText(const LimitsReport& report);

// Keys run_status, B, K, pr_max, ln_pr_max, ld_min and cases, a list of four
// objects with case, flight, root, pressure, M, phi_deg, Q_cm3_per_s,
// Q_cm3_per_rev, kg_per_h and status. Numbers in the shortest form that reads
// back to the same double; null where a value does not exist.
std::string LimitsJson(const LimitsReport& report);

} // namespace feedzone::cli
