#include "model/conveying.h"

#include "model/checked_math.h"
#include "model/deferred_math.h"
#include "model/finite_parameters.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <stdexcept>

namespace feedzone {
namespace {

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
            throw ArithmeticFault(m_fault, m_site);
        }
        try {
            m_value = compute();
        } catch (const ArithmeticFault& fault) {
            m_state = State::Faulted;
            m_fault = fault.Kind();
            m_site = fault.Site();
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
    FaultSite m_site = FaultSite::Unnamed;
};

// The sine X and the cosine Y of a case's conveying angle.
struct ConveyingAngleSides {
    double X = 0.0;
    double Y = 0.0;
};

// (cos theta * (diameter / D)) / sin theta + K, at the mean or the root diameter.
template <typename A>
double BracketFactor(double sinTheta, double cosTheta, double diameter, const OperatingParameters& params,
                     const ChannelGeometry& geometry)
{
    return A::Add(A::Div(A::Mul(cosTheta, A::Div(diameter, params.BarrelDiameter)), sinTheta), geometry.K);
}

// (sin theta_b * (length * f_s) / (W_b * f_bc)) * bracket
template <typename A>
double FrictionTerm(double length, double bracket, const OperatingParameters& params, const ChannelGeometry& geometry)
{
    const double numerator = A::Mul(geometry.sin_theta_b, A::Mul(length, params.ScrewFriction));
    return A::Mul(A::Div(numerator, A::Mul(geometry.W_b, params.BarrelFrictionCircum)), bracket);
}

// Sine of the conveying angle: (sqrt(B^2 + 1 - M^2) - B M) / (B^2 + 1).
template <typename A>
double ConveyingAngleSine(double B, double M)
{
    const double bSquaredPlusOne = A::Named(FaultSite::ConveyingAngleRoot, [&] { return A::Add(A::Mul(B, B), 1.0); });
    const double root =
        A::Named(FaultSite::ConveyingAngleRoot, [&] { return A::Sqrt(A::Sub(bSquaredPlusOne, A::Mul(M, M))); });
    return A::Named(FaultSite::ConveyingAngleSine,
                    [&] { return A::Div(A::Sub(root, A::Mul(B, M)), bSquaredPlusOne); });
}

// The terms and steps of the cases of one parameter set, each in the order of the
// formulas; a term that more than one case uses is computed once. A is the
// arithmetic: checked::Arithmetic raises the first fault, deferred::Arithmetic
// carries it into the results.
template <typename A>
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

    Throughput ThroughputOf(const CaseTerms& terms) { return ThroughputOf(AngleOf(terms)); }

    // The conveying angle's sides from the retarding sum M
    ConveyingAngleSides AngleOf(const CaseTerms& terms)
    {
        const double M = RetardingSum(terms);
        const double X = ConveyingAngleSine<A>(B(), M);
        const double Y = A::Named(FaultSite::ConveyingAngleCosine, [&] { return A::Sqrt(A::Sub(1.0, A::Mul(X, X))); });
        return {X, Y};
    }

    // phi = arctan(X / Y) and the output at tan phi
    Throughput ThroughputOf(const ConveyingAngleSides& angle)
    {
        const double phi = A::Named(FaultSite::ConveyingAngle, [&] { return A::Atan(A::Div(angle.X, angle.Y)); });
        const double tanPhi = A::Named(FaultSite::ConveyingAngle, [&] { return A::Tan(phi); });
        return {phi, A::Named(FaultSite::Output, [&] { return VolumetricOutput(tanPhi); })};
    }

    // M = (flight + root) + pressure
    static double RetardingSum(const CaseTerms& terms)
    {
        return A::Named(FaultSite::RetardingSum,
                        [&] { return A::Add(A::Add(terms.flight, terms.root), terms.pressure); });
    }

    // c = (sin theta_m * (W_m * H) / (W_b * Z_b * f_bc)) * G_m: the pressure term is
    // ln(PR) times the quotient, times G_m, which comes to ln(PR) * c to within the
    // rounding of one product.
    double PressureFactor() { return A::Mul(PressureQuotient(), MeanBracket()); }

    // K f_ba / f_bc
    double B()
    {
        return m_B.Get([this] {
            return A::Named(FaultSite::BarrelFrictionRatio, [this] {
                return A::Div(A::Mul(m_geometry.K, m_params.BarrelFrictionAxial), m_params.BarrelFrictionCircum);
            });
        });
    }

private:
    double MeanBracket()
    {
        return m_meanBracket.Get([this] {
            return A::Named(FaultSite::MeanBracket, [this] {
                return BracketFactor<A>(m_geometry.sin_theta_m, m_geometry.cos_theta_m, m_geometry.D_m, m_params,
                                        m_geometry);
            });
        });
    }

    double FlightTerm(double flankHeight)
    {
        const double bracket = MeanBracket();
        return A::Named(FaultSite::FlightTerm,
                        [&] { return FrictionTerm<A>(flankHeight, bracket, m_params, m_geometry); });
    }

    // The flight term for both flights, 2 H high.
    double FullFlightTerm()
    {
        return m_fullFlight.Get([this] { return FlightTerm(A::Mul(2.0, m_params.ChannelHeight)); });
    }

    double RootTerm()
    {
        return m_root.Get([this] {
            const double bracket = A::Named(FaultSite::RootBracket, [this] {
                return BracketFactor<A>(m_geometry.sin_theta_s, m_geometry.cos_theta_s, m_geometry.D_s, m_params,
                                        m_geometry);
            });
            return A::Named(FaultSite::RootTerm,
                            [&] { return FrictionTerm<A>(m_geometry.W_s, bracket, m_params, m_geometry); });
        });
    }

    // sin theta_m * (W_m * H) / (W_b * Z_b * f_bc)
    double PressureQuotient()
    {
        return A::Named(FaultSite::PressureFactor, [this] {
            const double numerator = A::Mul(m_geometry.sin_theta_m, A::Mul(m_geometry.W_m, m_params.ChannelHeight));
            const double denominator =
                A::Mul(A::Mul(m_geometry.W_b, m_geometry.Z_b), m_params.BarrelFrictionCircum);
            return A::Div(numerator, denominator);
        });
    }

    // (ln(PR) * quotient) * G_m, in the order of the formula
    double PressureTerm()
    {
        const double logRatio = A::Named(FaultSite::PressureLogarithm, [this] { return A::Log(m_params.PressureRatio); });
        const double quotient = PressureQuotient();
        const double bracket = MeanBracket();
        return A::Named(FaultSite::PressureTerm, [&] { return A::Mul(A::Mul(logRatio, quotient), bracket); });
    }

    // (tan theta_b tan phi pi^2 n H D (D - H)) / (tan theta_b + tan phi) * W_m / (W_m + e)
    double VolumetricOutput(double tanPhi)
    {
        const double D = m_params.BarrelDiameter;
        const double H = m_params.ChannelHeight;
        double product = A::Mul(m_geometry.tan_theta_b, tanPhi);
        product = A::Mul(product, kPiSquared);
        product = A::Mul(product, m_geometry.n);
        product = A::Mul(product, H);
        product = A::Mul(product, D);
        product = A::Mul(product, A::Sub(D, H));
        const double perRevolution = A::Div(product, A::Add(m_geometry.tan_theta_b, tanPhi));
        const double scaled = A::Mul(perRevolution, m_geometry.W_m);
        const double channelAndFlight =
            m_channelAndFlight.Get([this] { return A::Add(m_geometry.W_m, m_geometry.e); });
        return A::Div(scaled, channelAndFlight);
    }

    const OperatingParameters& m_params;
    const ChannelGeometry& m_geometry;
    SharedTerm m_meanBracket;
    SharedTerm m_fullFlight;
    SharedTerm m_root;
    SharedTerm m_B;
    SharedTerm m_channelAndFlight;
};

// Takes every case whose deferred results show a fault again, checked, to find the
// kind of its first faulting operation.
[[gnu::noinline, gnu::cold]] void CheckFaultedCases(const OperatingParameters& params,
                                                    const ChannelGeometry& geometry, CaseOutcomes& outcomes)
{
    CaseSteps<checked::Arithmetic> steps(params, geometry);
    for (std::size_t i = 0; i < kConveyingCases.size(); ++i) {
        if (std::isfinite(outcomes[i].result.phi) && std::isfinite(outcomes[i].result.Q)) {
            continue;
        }
        try {
            outcomes[i].result = steps.ThroughputOf(steps.Terms(kConveyingCases[i]));
        } catch (const ArithmeticFault& fault) {
            outcomes[i].fault = fault.Kind();
            outcomes[i].faultSite = fault.Site();
        }
    }
}

} // namespace

CaseTerms ComputeCaseTerms(ConveyingCase conveyingCase, const OperatingParameters& params,
                           const ChannelGeometry& geometry)
{
    RequireFiniteParameters(params);
    return CaseSteps<checked::Arithmetic>(params, geometry).Terms(conveyingCase);
}

Throughput ComputeThroughput(const CaseTerms& terms, const OperatingParameters& params, const ChannelGeometry& geometry)
{
    return CaseSteps<checked::Arithmetic>(params, geometry).ThroughputOf(terms);
}

[[gnu::flatten]] CaseOutcomes ComputeConveyingCases(const OperatingParameters& params, const ChannelGeometry& geometry)
{
    CaseOutcomes outcomes;
    try {
        RequireFiniteParameters(params);
    } catch (const ArithmeticFault& fault) {
        for (CaseOutcome& outcome : outcomes) {
            outcome.fault = fault.Kind();
            outcome.faultSite = fault.Site();
        }
        return outcomes;
    }
    CaseSteps<deferred::Arithmetic> steps(params, geometry);
    // Every case's sides before any arctangent, so that the cases' chains of roots
    // and quotients overlap rather than wait on each other's library calls.
    std::array<ConveyingAngleSides, kConveyingCases.size()> angles;
    for (std::size_t i = 0; i < kConveyingCases.size(); ++i) {
        angles[i] = steps.AngleOf(steps.Terms(kConveyingCases[i]));
    }
    bool allFinite = true;
    for (std::size_t i = 0; i < kConveyingCases.size(); ++i) {
        const Throughput result = steps.ThroughputOf(angles[i]);
        outcomes[i].result = result;
        allFinite = allFinite && std::isfinite(result.phi) && std::isfinite(result.Q);
    }
    if (!allFinite) [[unlikely]] {
        CheckFaultedCases(params, geometry, outcomes);
    }
    return outcomes;
}

ForceBalance ComputeForceBalance(const OperatingParameters& params, const ChannelGeometry& geometry)
{
    CaseSteps<deferred::Arithmetic> steps(params, geometry);
    ForceBalance balance;
    for (std::size_t i = 0; i < kConveyingCases.size(); ++i) {
        balance.terms[i] = steps.Terms(kConveyingCases[i]);
        balance.M[i] = CaseSteps<deferred::Arithmetic>::RetardingSum(balance.terms[i]);
    }
    balance.B = steps.B();
    balance.pressureFactor = steps.PressureFactor();
    return balance;
}

} // namespace feedzone
