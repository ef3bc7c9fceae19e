#include "model/channel_geometry.h"

#include "model/checked_math.h"
#include "model/deferred_math.h"
#include "model/finite_parameters.h"

#include <cmath>
#include <numbers>

namespace feedzone {
namespace {

// Helix angle of the flight at the given diameter: arctan(S / (pi * diameter)).
template <typename A>
double HelixAngle(double pitch, double diameter)
{
    return A::Atan(A::Div(pitch, A::Mul(std::numbers::pi, diameter)));
}

// (D_m / D) * (sin theta_m + f_s cos theta_m) / (cos theta_m - f_s sin theta_m)
template <typename A>
double GeometryFactor(const OperatingParameters& params, const ChannelGeometry& geometry)
{
    const double f_s = params.ScrewFriction;
    const double numerator = A::Add(geometry.sin_theta_m, A::Mul(f_s, geometry.cos_theta_m));
    const double denominator = A::Sub(geometry.cos_theta_m, A::Mul(f_s, geometry.sin_theta_m));
    return A::Div(A::Mul(A::Div(geometry.D_m, params.BarrelDiameter), numerator), denominator);
}

// The geometry in the order of the formulas, in the arithmetic A (see CaseSteps);
// each step names the faults raised within it.
template <typename A>
ChannelGeometry GeometryIn(const OperatingParameters& params)
{
    const double D = params.BarrelDiameter;
    const double H = params.ChannelHeight;
    const double S = params.ScrewPitch;

    ChannelGeometry g;
    g.theta_b = A::Named(FaultSite::BarrelHelixAngle, [&] { return HelixAngle<A>(S, D); });
    g.theta_m = A::Named(FaultSite::MeanHelixAngle, [&] { return HelixAngle<A>(S, A::Sub(D, H)); });
    g.theta_s = A::Named(FaultSite::RootHelixAngle, [&] { return HelixAngle<A>(S, A::Sub(D, A::Mul(2.0, H))); });
    g.sin_theta_b = std::sin(g.theta_b);
    g.cos_theta_b = std::cos(g.theta_b);
    g.tan_theta_b = A::Named(FaultSite::BarrelHelixTangent, [&] { return A::Tan(g.theta_b); });
    g.sin_theta_m = std::sin(g.theta_m);
    g.cos_theta_m = std::cos(g.theta_m);
    g.sin_theta_s = std::sin(g.theta_s);
    g.cos_theta_s = std::cos(g.theta_s);

    g.e = A::Named(FaultSite::FlightWidthNormal, [&] { return A::Mul(params.FlightWidthAxial, g.cos_theta_b); });
    g.n = A::Named(FaultSite::ScrewSpeed, [&] { return A::Div(params.ScrewSpeed, 60.0); });
    g.W_b = A::Named(FaultSite::ChannelWidths, [&] { return A::Sub(A::Mul(S, g.cos_theta_b), g.e); });
    g.W_m = A::Named(FaultSite::ChannelWidths, [&] { return A::Sub(A::Mul(S, g.cos_theta_m), g.e); });
    g.W_s = A::Named(FaultSite::ChannelWidths, [&] { return A::Sub(A::Mul(S, g.cos_theta_s), g.e); });
    g.D_m = A::Named(FaultSite::Diameters, [&] { return A::Sub(D, H); });
    g.D_s = A::Named(FaultSite::Diameters, [&] { return A::Sub(D, A::Mul(2.0, H)); });
    g.K = A::Named(FaultSite::GeometryFactor, [&] { return GeometryFactor<A>(params, g); });
    g.Z_b = A::Named(FaultSite::DownChannelLength,
                     [&] { return A::Div(A::Mul(S, params.LengthToDiameter), g.sin_theta_b); });
    return g;
}

bool AllFinite(const ChannelGeometry& g)
{
    for (const double value : {g.theta_b, g.theta_m, g.theta_s, g.e, g.n, g.W_b, g.W_m, g.W_s, g.D_m, g.D_s, g.K,
                               g.Z_b, g.sin_theta_b, g.cos_theta_b, g.tan_theta_b, g.sin_theta_m, g.cos_theta_m,
                               g.sin_theta_s, g.cos_theta_s}) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

} // namespace

[[gnu::flatten]] ChannelGeometry ComputeChannelGeometry(const OperatingParameters& params)
{
    RequireFiniteParameters(params);
    // Only when the deferred arithmetic shows a fault is the geometry computed
    // again, checked, to raise the first one.
    const ChannelGeometry geometry = GeometryIn<deferred::Arithmetic>(params);
    if (AllFinite(geometry)) [[likely]] {
        return geometry;
    }
    return GeometryIn<checked::Arithmetic>(params);
}

} // namespace feedzone
