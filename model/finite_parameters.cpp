#include "model/finite_parameters.h"

#include "model/checked_math.h"

#include <cmath>

namespace feedzone {

void RequireFiniteParameters(const OperatingParameters& params)
{
    for (const double value : {params.BarrelDiameter, params.ChannelHeight, params.LengthToDiameter,
                               params.ScrewPitch, params.FlightWidthAxial, params.ScrewSpeed, params.PressureRatio,
                               params.BarrelFrictionAxial, params.BarrelFrictionCircum, params.ScrewFriction}) {
        if (!std::isfinite(value)) [[unlikely]] {
            checked::Raise(ArithmeticFaultKind::InvalidOperation);
        }
    }
}

} // namespace feedzone
