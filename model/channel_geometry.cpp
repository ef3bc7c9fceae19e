#include "model/channel_geometry.h"

#include "model/checked_math.h"
#include "model/finite_parameters.h"

#include <cmath>
#include <numbers>

namespace feedzone {
namespace {

using checked::Add;
using checked::Div;
using checked::Mul;
using checked::Sub;

// Helix angle of the flight at the given diameter: arctan(S / (pi * diameter)).
double HelixAngle(double pitch, double diameter) { return std::atan(Div(pitch, Mul(std::numbers::pi, diameter))); }

// (D_m / D) * (sin theta_m + f_s cos theta_m) / (cos theta_m - f_s sin theta_m)
double GeometryFactor(const OperatingParameters& params, const ChannelGeometry& geometry)
{
    const double f_s = params.ScrewFriction;
    const double numerator = Add(geometry.sin_theta_m, Mul(f_s, geometry.cos_theta_m));
    const double denominator = Sub(geometry.cos_theta_m, Mul(f_s, geometry.sin_theta_m));
    return Div(Mul(Div(geometry.D_m, params.BarrelDiameter), numerator), denominator);
}

} // namespace

ChannelGeometry ComputeChannelGeometry(const OperatingParameters& params)
{
    RequireFiniteParameters(params);
    const double D = params.BarrelDiameter;
    const double H = params.ChannelHeight;
    const double S = params.ScrewPitch;

    ChannelGeometry g;
    g.theta_b = HelixAngle(S, D);
    g.theta_m = HelixAngle(S, Sub(D, H));
    g.theta_s = HelixAngle(S, Sub(D, Mul(2.0, H)));
    g.sin_theta_b = std::sin(g.theta_b);
    g.cos_theta_b = std::cos(g.theta_b);
    g.tan_theta_b = checked::Tan(g.theta_b);
    g.sin_theta_m = std::sin(g.theta_m);
    g.cos_theta_m = std::cos(g.theta_m);
    g.sin_theta_s = std::sin(g.theta_s);
    g.cos_theta_s = std::cos(g.theta_s);

    g.e = Mul(params.FlightWidthAxial, g.cos_theta_b);
    g.n = Div(params.ScrewSpeed, 60.0);
    g.W_b = Sub(Mul(S, g.cos_theta_b), g.e);
    g.W_m = Sub(Mul(S, g.cos_theta_m), g.e);
    g.W_s = Sub(Mul(S, g.cos_theta_s), g.e);
    g.D_m = Sub(D, H);
    g.D_s = Sub(D, Mul(2.0, H));
    g.K = GeometryFactor(params, g);
    g.Z_b = Div(Mul(S, params.LengthToDiameter), g.sin_theta_b);
    return g;
}

} // namespace feedzone
