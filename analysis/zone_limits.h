// What the zone of one parameter set can do, in closed forms over the model's own
// force balance: the highest pressure ratio Case 1 builds (its output falls to
// zero where M = 1) and the shortest L/D that carries the given pressure ratio.
#pragma once

#include "model/conveying.h"
#include "model/operating_parameters.h"

#include <optional>

namespace feedzone {

struct ZoneLimits {
    std::optional<ForceBalance> balance; // nothing when the geometry faults
    double K = 0.0;                      // meaningful only with a balance
    // ln(PR_max) = (1 - M_4) / c, with M_4 = F(2H) + R; nothing unless c > 0 and
    // the quotient is finite.
    std::optional<double> lnPrMax;
    std::optional<double> prMax; // exp(lnPrMax); nothing where it leaves the double range
    // ln(PR) (c L/D) / (1 - M_4): 0 for PR <= 1; nothing where M_4 >= 1 (the zone
    // conveys nothing even without pressure) or c is not positive.
    std::optional<double> ldMin;
};

ZoneLimits ComputeZoneLimits(const OperatingParameters& params);

} // namespace feedzone
