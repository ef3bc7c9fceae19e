#include "model/conveying.h"

#include "model/checked_math.h"
#include "model/finite_parameters.h"

#include <cstddef>
#include <numbers>
#include <stdexcept>

namespace feedzone {
namespace {

using checked::Add;
using checked::Div;
using checked::Mul;
using checked::Sub;

constexpr double kPiSquared = std::numbers::pi * std::numbers::pi;

// A term that several cases share, computed at its first use. A fault raised then
// is raised again at every later use, as computing the term again would.
class SharedTerm {
public:
    template <typename Compute>
    double Get(Compute&& compute)
    {
        if (m_state == State::Known) [[likely]] {
            return m_value;
        }
        if (m_state == State::Faulted) {
            checked::Raise(m_fault);
        }
        try {
            m_value = compute();
        } catch (const ArithmeticFault& fault) {
            m_state = State::Faulted;
            m_fault = fault.Kind();
            throw;
        }
        m_state = State::Known;
        return m_value;
    }

private:
    enum class State { Unknown, Known, Faulted };
    State m_state = State::Unknown;
    double m_value = 0.0;
    ArithmeticFaultKind m_fault = ArithmeticFaultKind::InvalidOperation;
};

// (cos theta * (diameter / D)) / sin theta + K, at the mean or the root diameter.
double BracketFactor(double sinTheta, double cosTheta, double diameter, const OperatingParameters& params,
                     const ChannelGeometry& geometry)
{
    return Add(Div(Mul(cosTheta, Div(diameter, params.BarrelDiameter)), sinTheta), geometry.K);
}

// (sin theta_b * (length * f_s) / (W_b * f_bc)) * bracket
double FrictionTerm(double length, double bracket, const OperatingParameters& params, const ChannelGeometry& geometry)
{
    const double numerator = Mul(geometry.sin_theta_b, Mul(length, params.ScrewFriction));
    return Mul(Div(numerator, Mul(geometry.W_b, params.BarrelFrictionCircum)), bracket);
}

// Sine of the conveying angle: (sqrt(B^2 + 1 - M^2) - B M) / (B^2 + 1).
double ConveyingAngleSine(double B, double M)
{
    const double bSquaredPlusOne = Add(Mul(B, B), 1.0);
    const double root = checked::Sqrt(Sub(bSquaredPlusOne, Mul(M, M)));
    return Div(Sub(root, Mul(B, M)), bSquaredPlusOne);
}

// The terms and steps of the cases of one parameter set, each in the order of the
// formulas; a term that more than one case uses is computed once.
class CaseSteps {
public:
    CaseSteps(const OperatingParameters& params, const ChannelGeometry& geometry)
        : m_params(params), m_geometry(geometry)
    {
    }

    CaseTerms Terms(ConveyingCase conveyingCase)
    {
        const double H = m_params.ChannelHeight;
        switch (conveyingCase) {
        case ConveyingCase::FullFrictionWithPressureRise:
            return {FullFlightTerm(), RootTerm(), PressureTerm()};
        case ConveyingCase::NoFlightFriction:
            return {0.0, RootTerm(), 0.0};
        case ConveyingCase::NoTrailingFlightFriction:
            return {FlightTerm(H), RootTerm(), 0.0};
        case ConveyingCase::FullFrictionNoPressureRise:
            return {FullFlightTerm(), RootTerm(), 0.0};
        }
        throw std::invalid_argument("unknown conveying case");
    }

    Throughput ThroughputOf(const CaseTerms& terms)
    {
        const double M = Add(Add(terms.flight, terms.root), terms.pressure);
        const double X = ConveyingAngleSine(B(), M);
        const double Y = checked::Sqrt(Sub(1.0, Mul(X, X)));
        const double phi = std::atan(Div(X, Y));
        const double tanPhi = checked::Tan(phi);
        return {phi, VolumetricOutput(tanPhi)};
    }

private:
    double MeanBracket()
    {
        return m_meanBracket.Get([this] {
            return BracketFactor(m_geometry.sin_theta_m, m_geometry.cos_theta_m, m_geometry.D_m, m_params,
                                 m_geometry);
        });
    }

    double FlightTerm(double flankHeight) { return FrictionTerm(flankHeight, MeanBracket(), m_params, m_geometry); }

    // The flight term for both flights, 2 H high.
    double FullFlightTerm()
    {
        return m_fullFlight.Get([this] { return FlightTerm(Mul(2.0, m_params.ChannelHeight)); });
    }

    double RootTerm()
    {
        return m_root.Get([this] {
            const double bracket = BracketFactor(m_geometry.sin_theta_s, m_geometry.cos_theta_s, m_geometry.D_s,
                                                 m_params, m_geometry);
            return FrictionTerm(m_geometry.W_s, bracket, m_params, m_geometry);
        });
    }

    // ln(PR) * (sin theta_m * (W_m * H) / (W_b * Z_b * f_bc)) * G_m
    double PressureTerm()
    {
        const double logRatio = checked::Log(m_params.PressureRatio);
        const double numerator = Mul(m_geometry.sin_theta_m, Mul(m_geometry.W_m, m_params.ChannelHeight));
        const double denominator =
            Mul(Mul(m_geometry.W_b, m_geometry.Z_b), m_params.BarrelFrictionCircum);
        const double scaled = Mul(logRatio, Div(numerator, denominator));
        return Mul(scaled, MeanBracket());
    }

    // K f_ba / f_bc
    double B()
    {
        return m_B.Get([this] {
            return Div(Mul(m_geometry.K, m_params.BarrelFrictionAxial), m_params.BarrelFrictionCircum);
        });
    }

    // (tan theta_b tan phi pi^2 n H D (D - H)) / (tan theta_b + tan phi) * W_m / (W_m + e)
    double VolumetricOutput(double tanPhi)
    {
        const double D = m_params.BarrelDiameter;
        const double H = m_params.ChannelHeight;
        double product = Mul(m_geometry.tan_theta_b, tanPhi);
        product = Mul(product, kPiSquared);
        product = Mul(product, m_geometry.n);
        product = Mul(product, H);
        product = Mul(product, D);
        product = Mul(product, Sub(D, H));
        const double perRevolution = Div(product, Add(m_geometry.tan_theta_b, tanPhi));
        const double scaled = Mul(perRevolution, m_geometry.W_m);
        const double channelAndFlight =
            m_channelAndFlight.Get([this] { return Add(m_geometry.W_m, m_geometry.e); });
        return Div(scaled, channelAndFlight);
    }

    const OperatingParameters& m_params;
    const ChannelGeometry& m_geometry;
    SharedTerm m_meanBracket;
    SharedTerm m_fullFlight;
    SharedTerm m_root;
    SharedTerm m_B;
    SharedTerm m_channelAndFlight;
};

} // namespace

CaseTerms ComputeCaseTerms(ConveyingCase conveyingCase, const OperatingParameters& params,
                           const ChannelGeometry& geometry)
{
    RequireFiniteParameters(params);
    return CaseSteps(params, geometry).Terms(conveyingCase);
}

Throughput ComputeThroughput(const CaseTerms& terms, const OperatingParameters& params, const ChannelGeometry& geometry)
{
    return CaseSteps(params, geometry).ThroughputOf(terms);
}

CaseOutcomes ComputeConveyingCases(const OperatingParameters& params, const ChannelGeometry& geometry)
{
    CaseOutcomes outcomes;
    try {
        RequireFiniteParameters(params);
    } catch (const ArithmeticFault& fault) {
        for (CaseOutcome& outcome : outcomes) {
            outcome.fault = fault.Kind();
        }
        return outcomes;
    }
    CaseSteps steps(params, geometry);
    for (std::size_t i = 0; i < kConveyingCases.size(); ++i) {
        try {
            outcomes[i].result = steps.ThroughputOf(steps.Terms(kConveyingCases[i]));
        } catch (const ArithmeticFault& fault) {
            outcomes[i].fault = fault.Kind();
        }
    }
    return outcomes;
}

} // namespace feedzone
