// What the zone of one parameter set can do, in closed forms over the model's own
// force balance: the highest pressure ratio Case 1 builds (its output falls to
// zero where M = 1) and the shortest L/D that carries the given pressure ratio.
// docs/model.md derives both and says where each exists.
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
    // ln(PR) k / (1 - M_4), with k = c L/D, the pressure factor of a zone one
    // pitch long: it does not depend on the given L/D, so it exists for an L/D of
    // 0 or below too. 0 for PR = 1 (no pressure rise needs no length). Nothing
    // where ln(PR) is negative or does not exist (PR < 1, outside the physical
    // range: a falling pressure, which a short zone turns into a fault rather than
    // carries), where k is negative (a geometry outside the range, in which the
    // pressure term pushes instead of retarding), or where M_4 >= 1 (the zone
    // conveys nothing even without pressure).
    std::optional<double> ldMin;
};

ZoneLimits ComputeZoneLimits(const OperatingParameters& params);

} // namespace feedzone
