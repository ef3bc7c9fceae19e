// The named quantities and steps of the model, in the order of the formulas: an
// arithmetic fault carries the one whose computation faulted first.
#pragma once

namespace feedzone {

enum class FaultSite {
    Unnamed,              // no named step was reached
    Parameters,           // a parameter is not a finite number
    BarrelHelixAngle,     // theta_b = arctan(S / (pi D))
    MeanHelixAngle,       // theta_m = arctan(S / (pi (D - H)))
    RootHelixAngle,       // theta_s = arctan(S / (pi (D - 2H)))
    BarrelHelixTangent,   // tan theta_b
    FlightWidthNormal,    // e = b cos theta_b
    ScrewSpeed,           // n = N / 60
    ChannelWidths,        // W_b, W_m, W_s
    Diameters,            // D_m = D - H, D_s = D - 2H
    GeometryFactor,       // K
    DownChannelLength,    // Z_b = S LD / sin theta_b
    MeanBracket,          // G_m
    RootBracket,          // G_s
    FlightTerm,           // F(h)
    RootTerm,             // R
    PressureLogarithm,    // ln(PR)
    PressureFactor,       // the quotient in c, the pressure term per unit of ln(PR)
    PressureTerm,         // P = ln(PR) c
    BarrelFrictionRatio,  // B = K f_ba / f_bc
    RetardingSum,         // M = F + R + P
    ConveyingAngleRoot,   // sqrt(B^2 + 1 - M^2)
    ConveyingAngleSine,   // X
    ConveyingAngleCosine, // Y = sqrt(1 - X^2)
    ConveyingAngle,       // phi = arctan(X / Y) and tan phi
    Output,               // Q
};

} // namespace feedzone
