/*
 * Works out a zone's limits from its force balance. If the geometry throws, every limit is left
 * empty. Otherwise the balance, K and the Case 4 sum give the highest pressure ratio, and a second
 * balance of a zone one pitch long gives the shortest L/D.
 */
#include "analysis/zone_limits.h"

#include "model/channel_geometry.h"

#include <cmath>
#include <limits>

namespace feedzone {

namespace {

constexpr std::size_t kNoPressureCase = 3; // Case 4: full friction, no pressure rise

std::optional<double> FiniteOrNothing(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// c L/D: the pressure factor of the zone one pitch long (c falls as 1/LD).
double UnitLengthPressureFactor(OperatingParameters params)
{
    // params is a copy, so the caller's L/D is untouched. A fault turns into NaN, which the check
    // k >= 0 then rejects.
    params.LengthToDiameter = 1.0;
    try {
        return ComputeForceBalance(params, ComputeChannelGeometry(params)).pressureFactor;
    } catch (const ArithmeticFault&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// ln(PR) k / (1 - M_4) where it exists (see ZoneLimits::ldMin).
std::optional<double> ShortestLength(const OperatingParameters& params, double unpressured)
{
    // The comparisons are negated so that a NaN pressure ratio or M_4 also gives nothing. With PR
    // = e, k = 0.2 and M_4 = 0.6 the result is 1 × 0.2 / 0.4 = 0.5.
    if (!(params.PressureRatio >= 1.0) || !(unpressured < 1.0)) {
        return std::nullopt;
    }
    const double k = UnitLengthPressureFactor(params);
    if (!(k >= 0.0)) {
        return std::nullopt;
    }
    return FiniteOrNothing(std::log(params.PressureRatio) * k / (1.0 - unpressured));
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
    // A non-finite M_4 keeps the balance and K but leaves every limit empty.
    if (!std::isfinite(unpressured)) {
        return limits;
    }
    if (c > 0.0 && std::isfinite(c)) {
        // With M_4 = 0.6 and c = 0.2 this is 2, so prMax is e^2, about 7.39. An exp that overflows
        // to infinity leaves prMax empty.
        limits.lnPrMax = FiniteOrNothing((1.0 - unpressured) / c);
    }
    if (limits.lnPrMax) {
        limits.prMax = FiniteOrNothing(std::exp(*limits.lnPrMax));
    }
    limits.ldMin = ShortestLength(params, unpressured);
    return limits;
}

} // namespace feedzone
