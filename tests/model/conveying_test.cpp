/*
 * Tests the conveying model. Geometry from the parameters feeds ComputeCaseTerms for each
 * ConveyingCase, and its flight, root and pressure terms sum to M. ComputeThroughput turns the
 * terms into the conveying angle phi and the output Q. Helpers run these three steps in that
 * order, the geometry first because both later steps take it. The tests pin reference values, the
 * force balance behind phi, and which parameters move which case. Failures must surface as
 * ArithmeticFault, not as non-finite numbers.
 */
#include "model/conveying.h"

#include "model/parameter_table.h"
#include "tests/model/model_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>

namespace feedzone {
namespace {

using test::DefaultParameters;
using test::DefaultParametersWith;

constexpr double kSixDecimals = 5.01e-7;
constexpr double kTwoDecimals = 5.01e-3;
// B = K f_ba / f_bc at the defaults: 0.572531 × 0.25 / 0.75 = 0.190844.
constexpr double kReferenceB = 0.190844;

struct CaseResult {
    CaseTerms terms;
    Throughput throughput;
};

// Runs the three model steps for one case, sharing one geometry between them.
CaseResult ComputeCase(ConveyingCase conveyingCase, const OperatingParameters& params)
{
    const ChannelGeometry geometry = ComputeChannelGeometry(params);
    const CaseTerms terms = ComputeCaseTerms(conveyingCase, params, geometry);
    return {terms, ComputeThroughput(terms, params, geometry)};
}

// Results keep the order of kConveyingCases, and later tests rely on it. Index 0 is the case with
// a pressure term, and index 3 is full friction without one.
std::array<CaseResult, 4> ComputeAllCases(const OperatingParameters& params)
{
    std::array<CaseResult, 4> results;
    for (std::size_t i = 0; i < kConveyingCases.size(); ++i) {
        results[i] = ComputeCase(kConveyingCases[i], params);
    }
    return results;
}

double SumOfTerms(const CaseTerms& terms) { return terms.flight + terms.root + terms.pressure; }

// Bit-for-bit equality: a case that does not depend on a parameter must do exactly the same
// arithmetic, not merely come close.
void ExpectSameResult(const CaseResult& actual, const CaseResult& expected)
{
    EXPECT_EQ(actual.terms.flight, expected.terms.flight);
    EXPECT_EQ(actual.terms.root, expected.terms.root);
    EXPECT_EQ(actual.terms.pressure, expected.terms.pressure);
    EXPECT_EQ(actual.throughput.phi, expected.throughput.phi);
    EXPECT_EQ(actual.throughput.Q, expected.throughput.Q);
}

struct ReferenceCase {
    ConveyingCase conveyingCase;
    double flight, root, pressure, M, phi, phiDegrees, Q;
};

TEST(Conveying, DefaultParametersGiveReferenceCases)
{
    // M is the sum of the three terms, for example 0.127294 + 0.145789 + 0.068704 = 0.341788 after
    // rounding. Dropping the trailing flight halves the flight term to 0.063647. Q rises as M
    // falls.
    const ReferenceCase references[] = {
        {ConveyingCase::FullFrictionWithPressureRise, 0.127294, 0.145789, 0.068704, 0.341788, 1.039842, 59.58,
         95.514416},
        {ConveyingCase::NoFlightFriction, 0.0, 0.145789, 0.0, 0.145789, 1.238522, 70.96, 102.147429},
        {ConveyingCase::NoTrailingFlightFriction, 0.063647, 0.145789, 0.0, 0.209436, 1.175017, 67.32, 100.059432},
        {ConveyingCase::FullFrictionNoPressureRise, 0.127294, 0.145789, 0.0, 0.273084, 1.110652, 63.64, 97.919116},
    };
    for (const ReferenceCase& r : references) {
        SCOPED_TRACE(testing::Message() << "case " << static_cast<int>(r.conveyingCase));
        const CaseResult result = ComputeCase(r.conveyingCase, DefaultParameters());
        EXPECT_NEAR(result.terms.flight, r.flight, kSixDecimals);
        EXPECT_NEAR(result.terms.root, r.root, kSixDecimals);
        EXPECT_NEAR(result.terms.pressure, r.pressure, kSixDecimals);
        EXPECT_NEAR(SumOfTerms(result.terms), r.M, kSixDecimals);
        EXPECT_NEAR(result.throughput.phi, r.phi, kSixDecimals);
        EXPECT_NEAR(result.throughput.phi * 180.0 / std::numbers::pi, r.phiDegrees, kTwoDecimals);
        EXPECT_NEAR(result.throughput.Q, r.Q, kSixDecimals);
    }
}

// The conveying angle solves cos(phi) - B sin(phi) = M with B = K f_ba / f_bc.
TEST(Conveying, AngleSolvesTheForceBalanceWithReferenceB)
{
    for (const CaseResult& result : ComputeAllCases(DefaultParameters())) {
        const double phi = result.throughput.phi;
        // Rearranging cos(phi) - B sin(phi) = M gives B from each case's phi and M. All four cases
        // must give the same B.
        const double B = (std::cos(phi) - SumOfTerms(result.terms)) / std::sin(phi);
        EXPECT_NEAR(B, kReferenceB, kSixDecimals);
    }
}

TEST(Conveying, ShortZoneChangesOnlyCaseOne)
{
    const std::array<CaseResult, 4> reference = ComputeAllCases(DefaultParameters());
    // At LD 1.0 the pressure term of case one grows and Q drops to 67.72. The other cases have no
    // pressure term and must not move at all.
    const std::array<CaseResult, 4> shortZone =
        ComputeAllCases(DefaultParametersWith([](auto& p) { p.LengthToDiameter = 1.0; }));
    EXPECT_NEAR(shortZone[0].throughput.Q, 67.72, kTwoDecimals);
    EXPECT_GT(shortZone[0].terms.pressure, reference[0].terms.pressure);
    for (std::size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i + 1);
        ExpectSameResult(shortZone[i], reference[i]);
    }
}

// Just above M = 1 the sine of the conveying angle turns negative and so does the output.
TEST(Conveying, CaseOneTurnsNegativeJustAboveUnitBalance)
{
    // LD 0.74 puts M just above 1 but below sqrt(1 + B^2), the largest value cos(phi) - B sin(phi)
    // reaches. A solution still exists, but cos(phi) - B sin(phi) can exceed 1 only with sin(phi)
    // < 0, so phi and Q go negative.
    const OperatingParameters params = DefaultParametersWith([](auto& p) { p.LengthToDiameter = 0.74; });
    const CaseResult result = ComputeCase(ConveyingCase::FullFrictionWithPressureRise, params);
    EXPECT_GT(SumOfTerms(result.terms), 1.0);
    EXPECT_LT(SumOfTerms(result.terms), std::sqrt(1.0 + kReferenceB * kReferenceB));
    EXPECT_LT(result.throughput.phi, 0.0);
    EXPECT_NEAR(result.throughput.Q, -71.57, kTwoDecimals);
}

TEST(Conveying, UnitPressureRatioMakesCaseOneEqualCaseFour)
{
    const std::array<CaseResult, 4> results =
        ComputeAllCases(DefaultParametersWith([](auto& p) { p.PressureRatio = 1.0; }));
    // A pressure ratio of 1 must give a pressure term of exactly zero, which leaves case one the
    // same as case four.
    EXPECT_EQ(results[0].terms.pressure, 0.0);
    ExpectSameResult(results[0], results[3]);
}

TEST(Conveying, NoScrewFrictionMakesCasesTwoToFourCoincide)
{
    // Without screw friction both the root term and the flight terms vanish, so cases two to four
    // become identical. Case one keeps its pressure term and so a different Q.
    const std::array<CaseResult, 4> results =
        ComputeAllCases(DefaultParametersWith([](auto& p) { p.ScrewFriction = 0.0; }));
    EXPECT_EQ(results[1].terms.root, 0.0);
    ExpectSameResult(results[2], results[1]);
    ExpectSameResult(results[3], results[1]);
    EXPECT_GT(results[0].terms.pressure, 0.0);
    EXPECT_NE(results[0].throughput.Q, results[1].throughput.Q);
}

constexpr auto kInvalid = ArithmeticFaultKind::InvalidOperation;

// Whatever the parameters, a run either completes with finite numbers or raises a fault.
TEST(Conveying, NeverLetsANonFiniteValueOut)
{
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();
    constexpr double kHuge = std::numeric_limits<double>::max();
    // Zero of both signs, the smallest denormals, moderate values and the largest doubles, each
    // placed in one field at a time through the table's member pointers.
    const double values[] = {0.0,  -0.0, kTiny, -kTiny, 1e-300, 1e-10, 0.5,   1.0,
                             -1.0, 6.5,  -6.5,  1e10,   1e150,  1e300, kHuge, -kHuge};
    int completed = 0;
    int faulted = 0;
    for (std::size_t field = 0; field < kParameterCount; ++field) {
        for (const double value : values) {
            OperatingParameters params = DefaultParameters();
            params.*kParameters[field].field = value;
            SCOPED_TRACE(testing::Message() << "field " << field + 1 << " = " << value);
            try {
                const ChannelGeometry g = ComputeChannelGeometry(params);
                // All geometry outputs, including the stored sines, cosines and tangent, must be
                // finite whenever no fault is raised.
                for (const double q : {g.theta_b, g.theta_m, g.theta_s, g.e, g.n, g.W_b, g.W_m, g.W_s, g.D_m, g.D_s,
                                       g.K, g.Z_b, g.sin_theta_b, g.cos_theta_b, g.tan_theta_b, g.sin_theta_m,
                                       g.cos_theta_m, g.sin_theta_s, g.cos_theta_s}) {
                    ASSERT_TRUE(std::isfinite(q));
                }
                for (const ConveyingCase conveyingCase : kConveyingCases) {
                    const CaseTerms terms = ComputeCaseTerms(conveyingCase, params, g);
                    ASSERT_TRUE(std::isfinite(terms.flight) && std::isfinite(terms.root) &&
                                std::isfinite(terms.pressure));
                    const Throughput throughput = ComputeThroughput(terms, params, g);
                    ASSERT_TRUE(std::isfinite(throughput.phi) && std::isfinite(throughput.Q));
                }
                ++completed;
            } catch (const ArithmeticFault&) {
                ++faulted;
            }
        }
    }
    // Both counters must be positive, so the grid really reaches both outcomes rather than passing
    // vacuously.
    EXPECT_GT(completed, 0);
    EXPECT_GT(faulted, 0);
}

// An infinite or undefined parameter is an invalid operation wherever the model
// starts, whether or not the step would use it.
TEST(Conveying, NonFiniteParameterIsAnInvalidOperation)
{
    const double values[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    // The geometry comes from the defaults, so ComputeCaseTerms gets a bad parameter with sound
    // geometry. It must still fault even for a field its case does not use.
    const ChannelGeometry geometry = ComputeChannelGeometry(DefaultParameters());
    for (std::size_t field = 0; field < kParameterCount; ++field) {
        for (const double value : values) {
            OperatingParameters params = DefaultParameters();
            params.*kParameters[field].field = value;
            SCOPED_TRACE(testing::Message() << "field " << field + 1 << " = " << value);
            // Each step is checked on its own, and the fault's kind must be an invalid operation.
            test::ExpectArithmeticFault([&] { ComputeChannelGeometry(params); }, kInvalid);
            for (const ConveyingCase conveyingCase : kConveyingCases) {
                test::ExpectArithmeticFault([&] { ComputeCaseTerms(conveyingCase, params, geometry); }, kInvalid);
            }
        }
    }
}

TEST(Conveying, RejectsAnUnknownCase)
{
    const OperatingParameters params = DefaultParameters();
    const ChannelGeometry geometry = ComputeChannelGeometry(params);
    // 5 is outside the known cases. The failure is std::invalid_argument, not an ArithmeticFault.
    EXPECT_THROW(ComputeCaseTerms(static_cast<ConveyingCase>(5), params, geometry), std::invalid_argument);
}

} // namespace
} // namespace feedzone
