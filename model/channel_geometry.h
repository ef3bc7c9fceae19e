// The screw-channel quantities derived once per run from the operating
// parameters. Raises ArithmeticFault where a step divides by zero, takes an
// invalid operation or overflows; a parameter that is not a finite number is an
// invalid operation.
#pragma once

#include "model/operating_parameters.h"

namespace feedzone {

struct ChannelGeometry {
    double theta_b = 0.0; // helix angle at the barrel, rad
    double theta_m = 0.0; // helix angle at the mean diameter, rad
    double theta_s = 0.0; // helix angle at the screw root, rad
    double e = 0.0;       // flight width normal to the flight, cm
    double n = 0.0;       // screw speed, 1/s
    double W_b = 0.0;     // channel width at the barrel, cm
    double W_m = 0.0;     // channel width at the mean diameter, cm
    double W_s = 0.0;     // channel width at the screw root, cm
    double D_m = 0.0;     // mean diameter, cm
    double D_s = 0.0;     // screw root diameter, cm
    double K = 0.0;       // geometry and screw-friction factor
    double Z_b = 0.0;     // down-channel length at the barrel, cm

    // Sines, cosines and the barrel tangent of the helix angles, evaluated once
    // here for the steps above and for the four conveying cases.
    double sin_theta_b = 0.0;
    double cos_theta_b = 0.0;
    double tan_theta_b = 0.0;
    double sin_theta_m = 0.0;
    double cos_theta_m = 0.0;
    double sin_theta_s = 0.0;
    double cos_theta_s = 0.0;
};

ChannelGeometry ComputeChannelGeometry(const OperatingParameters& params);

} // namespace feedzone
