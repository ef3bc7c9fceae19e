#include "model/conveying.h"

#include "model/checked_math.h"
#include "model/finite_parameters.h"

#include <numbers>
#include <stdexcept>

namespace feedzone {
namespace {

using checked::Add;
using checked::Div;
using checked::Mul;
using checked::Sub;

constexpr double kPiSquared = std::numbers::pi * std::numbers::pi;

// (cos theta * (diameter / D)) / sin theta + K, at the mean or the root diameter.
double BracketFactor(double sinTheta, double cosTheta, double diameter, const OperatingParameters& params,
                     const ChannelGeometry& geometry)
{
    return Add(Div(Mul(cosTheta, Div(diameter, params.BarrelDiameter)), sinTheta), geometry.K);
}

double MeanBracket(const OperatingParameters& params, const ChannelGeometry& geometry)
{
    return BracketFactor(geometry.sin_theta_m, geometry.cos_theta_m, geometry.D_m, params, geometry);
}

double RootBracket(const OperatingParameters& params, const ChannelGeometry& geometry)
{
    return BracketFactor(geometry.sin_theta_s, geometry.cos_theta_s, geometry.D_s, params, geometry);
}

// (sin theta_b * (length * f_s) / (W_b * f_bc)) * bracket
double FrictionTerm(double length, double bracket, const OperatingParameters& params, const ChannelGeometry& geometry)
{
    const double numerator = Mul(geometry.sin_theta_b, Mul(length, params.ScrewFriction));
    return Mul(Div(numerator, Mul(geometry.W_b, params.BarrelFrictionCircum)), bracket);
}

double FlightTerm(double flankHeight, const OperatingParameters& params, const ChannelGeometry& geometry)
{
    return FrictionTerm(flankHeight, MeanBracket(params, geometry), params, geometry);
}

double RootTerm(const OperatingParameters& params, const ChannelGeometry& geometry)
{
    return FrictionTerm(geometry.W_s, RootBracket(params, geometry), params, geometry);
}

// ln(PR) * (sin theta_m * (W_m * H) / (W_b * Z_b * f_bc)) * G_m
double PressureTerm(const OperatingParameters& params, const ChannelGeometry& geometry)
{
    const double logRatio = checked::Log(params.PressureRatio);
    const double numerator = Mul(geometry.sin_theta_m, Mul(geometry.W_m, params.ChannelHeight));
    const double denominator = Mul(Mul(geometry.W_b, geometry.Z_b), params.BarrelFrictionCircum);
    return Mul(Mul(logRatio, Div(numerator, denominator)), MeanBracket(params, geometry));
}

// Sine of the conveying angle: (sqrt(B^2 + 1 - M^2) - B M) / (B^2 + 1).
double ConveyingAngleSine(double B, double M)
{
    const double bSquaredPlusOne = Add(Mul(B, B), 1.0);
    const double root = checked::Sqrt(Sub(bSquaredPlusOne, Mul(M, M)));
    return Div(Sub(root, Mul(B, M)), bSquaredPlusOne);
}

// (tan theta_b tan phi pi^2 n H D (D - H)) / (tan theta_b + tan phi) * W_m / (W_m + e)
double VolumetricOutput(double tanPhi, const OperatingParameters& params, const ChannelGeometry& geometry)
{
    const double D = params.BarrelDiameter;
    const double H = params.ChannelHeight;
    double product = Mul(geometry.tan_theta_b, tanPhi);
    product = Mul(product, kPiSquared);
    product = Mul(product, geometry.n);
    product = Mul(product, H);
    product = Mul(product, D);
    product = Mul(product, Sub(D, H));
    const double perRevolution = Div(product, Add(geometry.tan_theta_b, tanPhi));
    return Div(Mul(perRevolution, geometry.W_m), Add(geometry.W_m, geometry.e));
}

} // namespace

CaseTerms ComputeCaseTerms(ConveyingCase conveyingCase, const OperatingParameters& params,
                           const ChannelGeometry& geometry)
{
    RequireFiniteParameters(params);
    const double H = params.ChannelHeight;
    switch (conveyingCase) {
    case ConveyingCase::FullFrictionWithPressureRise:
        return {FlightTerm(Mul(2.0, H), params, geometry), RootTerm(params, geometry), PressureTerm(params, geometry)};
    case ConveyingCase::NoFlightFriction:
        return {0.0, RootTerm(params, geometry), 0.0};
    case ConveyingCase::NoTrailingFlightFriction:
        return {FlightTerm(H, params, geometry), RootTerm(params, geometry), 0.0};
    case ConveyingCase::FullFrictionNoPressureRise:
        return {FlightTerm(Mul(2.0, H), params, geometry), RootTerm(params, geometry), 0.0};
    }
    throw std::invalid_argument("unknown conveying case");
}

Throughput ComputeThroughput(const CaseTerms& terms, const OperatingParameters& params, const ChannelGeometry& geometry)
{
    const double M = Add(Add(terms.flight, terms.root), terms.pressure);
    const double B = Div(Mul(geometry.K, params.BarrelFrictionAxial), params.BarrelFrictionCircum);
    const double X = ConveyingAngleSine(B, M);
    const double Y = checked::Sqrt(Sub(1.0, Mul(X, X)));
    const double phi = std::atan(Div(X, Y));
    const double tanPhi = checked::Tan(phi);
    return {phi, VolumetricOutput(tanPhi, params, geometry)};
}

} // namespace feedzone
