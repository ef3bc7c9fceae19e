// Everything the zone of one parameter set shows at a glance: each case's force
// balance terms, angle and outputs (per second, per revolution, in kg/h), B, K
// and c, the zone's limits, how a run ends and whether the point lies in the
// model's physical range. Values that do not exist (a faulted case, a quotient
// beyond the double range) are left out.
#pragma once

#include "analysis/physical_range.h"
#include "analysis/statuses.h"
#include "analysis/zone_limits.h"
#include "model/operating_parameters.h"
#include "run/evaluation.h"

#include <array>
#include <optional>
#include <string_view>

namespace feedzone {

struct ZoneCaseFigures {
    std::optional<double> flight;   // F
    std::optional<double> root;     // R
    std::optional<double> pressure; // P
    std::optional<double> M;
    std::optional<double> phiDegrees;
    std::optional<double> Q;                  // cm3/s
    std::optional<double> QPerRevolution;     // cm3
    std::optional<double> kgPerHour;          // with a bulk density
    std::optional<double> gramsPerRevolution; // with a bulk density
    std::string_view status;                  // CaseStatusText
};

struct ZoneReport {
    OperatingParameters params;
    std::optional<double> bulkDensity; // g/cm3
    Evaluation evaluation;
    RunStatus runStatus;
    ZoneLimits limits;
    std::optional<double> B;
    std::optional<double> K;
    std::optional<double> c; // the pressure term per unit of ln(PR)
    std::array<ZoneCaseFigures, kConveyingCases.size()> cases;
    std::optional<RangeViolation> rangeViolation;
};

ZoneReport MakeZoneReport(const OperatingParameters& params, std::optional<double> bulkDensity);

} // namespace feedzone
