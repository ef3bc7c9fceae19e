#include "analysis/zone_limits.h"

#include "model/channel_geometry.h"

#include <cmath>

namespace feedzone {

namespace {

constexpr std::size_t kNoPressureCase = 3; // Case 4: full friction, no pressure rise

std::optional<double> FiniteOrNothing(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

ZoneLimits ComputeZoneLimits(const OperatingParameters& params)
{
    ZoneLimits limits;
    ChannelGeometry geometry;
    try {
        geometry = ComputeChannelGeometry(params);
    } catch (const ArithmeticFault&) {
        return limits;
    }
    limits.balance = ComputeForceBalance(params, geometry);
    limits.K = geometry.K;
    const double c = limits.balance->pressureFactor;
    const double unpressured = limits.balance->M[kNoPressureCase];
    if (!std::isfinite(unpressured) || !(c > 0.0) || !std::isfinite(c)) {
        return limits;
    }
    limits.lnPrMax = FiniteOrNothing((1.0 - unpressured) / c);
    if (limits.lnPrMax) {
        limits.prMax = FiniteOrNothing(std::exp(*limits.lnPrMax));
    }
    if (unpressured >= 1.0) {
        return limits;
    }
    if (params.PressureRatio <= 1.0) {
        limits.ldMin = 0.0;
        return limits;
    }
    limits.ldMin = FiniteOrNothing(std::log(params.PressureRatio) * (c * params.LengthToDiameter) / (1.0 - unpressured));
    return limits;
}

} // namespace feedzone
