/*
 * Converts a case's results into the units users read: volume to mass flow through bulk density
 * and back, output per revolution, and degrees.
 */
#include "analysis/derived_quantities.h"

#include <cmath>
#include <numbers>

namespace feedzone {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// 1 g/s is 3600 g/h, which is 3.6 kg/h.
constexpr double kKilogramHoursPerGramSecond = 3.6;
constexpr double kSecondsPerMinute = 60.0;

} // namespace

bool UsableBulkDensity(double bulkDensity)
{
    return std::isfinite(bulkDensity) && bulkDensity > 0.0;
}

double MassOutput(double volumetricOutput, double bulkDensity)
{
    return volumetricOutput * bulkDensity * kKilogramHoursPerGramSecond;
}

double VolumetricOutput(double massOutput, double bulkDensity)
{
    return massOutput / kKilogramHoursPerGramSecond / bulkDensity;
}

double OutputPerRevolution(double volumetricOutput, double screwSpeed)
{
    // rpm / 60 is revolutions per second: 10 cm3/s at 30 rpm gives 20 cm3.
    return volumetricOutput / (screwSpeed / kSecondsPerMinute);
}

double Degrees(double radians)
{
    return radians * kDegreesPerRadian;
}

} // namespace feedzone
