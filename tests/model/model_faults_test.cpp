// The model's faults, one table: for each parameter set where the first faulting
// operation is known, the kind the geometry or each case raises and the step
// where the first fault strikes, checked through the steps one by one and
// through the four cases computed together.
#include "model/channel_geometry.h"
#include "model/conveying.h"

#include "tests/model/model_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

namespace feedzone {
namespace {

using test::DefaultParameters;

constexpr auto kDivisionByZero = ArithmeticFaultKind::DivisionByZero;
constexpr auto kInvalid = ArithmeticFaultKind::InvalidOperation;
constexpr auto kOverflow = ArithmeticFaultKind::Overflow;

using CaseKinds = std::array<std::optional<ArithmeticFaultKind>, 4>;

// One row: a change applied to the default parameters and the faults that change must cause.
struct FaultCase {
    const char* name;
    // A plain function pointer; the table's lambdas capture nothing, so they convert to it.
    void (*change)(OperatingParameters&);
    std::optional<ArithmeticFaultKind> geometry; // set: the geometry faults and no case is reached
    CaseKinds cases;                             // per case; nothing: the case computes
    FaultSite site;                              // of the geometry's fault, or else of Case 1's
};

// Rows that fault in the geometry list no case kinds, since no case runs without a geometry; rows
// that fault in the cases leave the geometry empty.
const FaultCase kFaultCases[] = {
    {"D = 0", [](OperatingParameters& p) { p.BarrelDiameter = 0.0; }, kDivisionByZero, {}, FaultSite::BarrelHelixAngle},
    {"D = -0", [](OperatingParameters& p) { p.BarrelDiameter = -0.0; }, kDivisionByZero, {}, FaultSite::BarrelHelixAngle},
    {"D a denormal", [](OperatingParameters& p) { p.BarrelDiameter = 1e-320; }, kOverflow, {}, FaultSite::BarrelHelixAngle},
    {"H = D / 2", [](OperatingParameters& p) { p.ChannelHeight = 3.25; }, kDivisionByZero, {}, FaultSite::RootHelixAngle},
    {"H = D", [](OperatingParameters& p) { p.ChannelHeight = 6.5; }, kDivisionByZero, {}, FaultSite::MeanHelixAngle},
    {"S = 0", [](OperatingParameters& p) { p.ScrewPitch = 0.0; }, kInvalid, {}, FaultSite::DownChannelLength},
    {"S = 0 and D = 0",
     [](OperatingParameters& p) {
         // Both zero still fault first at the barrel helix angle, but as an invalid operation
         // rather than the division by zero of D = 0 alone, so the kind follows the operands
         // reaching that step.
         p.ScrewPitch = 0.0;
         p.BarrelDiameter = 0.0;
     },
     kInvalid,
     {}, FaultSite::BarrelHelixAngle},
    {"D = 1E308", [](OperatingParameters& p) { p.BarrelDiameter = 1e308; }, kOverflow, {}, FaultSite::BarrelHelixAngle},
    {"S = 1E308", [](OperatingParameters& p) { p.ScrewPitch = 1e308; }, kOverflow, {}, FaultSite::DownChannelLength},
    {"H = -1E308", [](OperatingParameters& p) { p.ChannelHeight = -1e308; }, kOverflow, {}, FaultSite::MeanHelixAngle},
    {"LD = 0.70", [](OperatingParameters& p) { p.LengthToDiameter = 0.70; }, {}, {kInvalid, {}, {}, {}}, FaultSite::ConveyingAngleRoot},
    {"PR = 0", [](OperatingParameters& p) { p.PressureRatio = 0.0; }, {}, {kDivisionByZero, {}, {}, {}}, FaultSite::PressureLogarithm},
    {"PR = -0", [](OperatingParameters& p) { p.PressureRatio = -0.0; }, {}, {kDivisionByZero, {}, {}, {}}, FaultSite::PressureLogarithm},
    {"PR = -1", [](OperatingParameters& p) { p.PressureRatio = -1.0; }, {}, {kInvalid, {}, {}, {}}, FaultSite::PressureLogarithm},
    {"PR = -1000", [](OperatingParameters& p) { p.PressureRatio = -1000.0; }, {}, {kInvalid, {}, {}, {}}, FaultSite::PressureLogarithm},
    {"f_bc = 0",
     [](OperatingParameters& p) { p.BarrelFrictionCircum = 0.0; },
     {},
     {kDivisionByZero, kDivisionByZero, kDivisionByZero, kDivisionByZero}, FaultSite::FlightTerm},
    {"f_bc = 0 and PR = -1",
     [](OperatingParameters& p) {
         // PR = -1 alone faults Case 1 at the pressure logarithm, yet here Case 1 faults at the
         // flight term by division by zero, as that step is reached first.
         p.BarrelFrictionCircum = 0.0;
         p.PressureRatio = -1.0;
     },
     {},
     {kDivisionByZero, kDivisionByZero, kDivisionByZero, kDivisionByZero}, FaultSite::FlightTerm},
    {"b = S, so W_b = 0",
     [](OperatingParameters& p) { p.FlightWidthAxial = p.ScrewPitch; },
     {},
     {kDivisionByZero, kDivisionByZero, kDivisionByZero, kDivisionByZero}, FaultSite::FlightTerm},
    {"N = 1E308", [](OperatingParameters& p) { p.ScrewSpeed = 1e308; }, {}, {kOverflow, kOverflow, kOverflow, kOverflow}, FaultSite::Output},
    {"N near the double range",
     [](OperatingParameters& p) { p.ScrewSpeed = 1.7e308; },
     {},
     {kOverflow, kOverflow, kOverflow, kOverflow}, FaultSite::Output},
    {"f_ba = 1E308, f_bc = 1E-300",
     [](OperatingParameters& p) {
         // Each value alone is finite; combined at the barrel friction ratio they overflow, in all
         // four cases.
         p.BarrelFrictionAxial = 1e308;
         p.BarrelFrictionCircum = 1e-300;
     },
     {},
     {kOverflow, kOverflow, kOverflow, kOverflow}, FaultSite::BarrelFrictionRatio},
};

TEST(ModelFaults, FirstFaultingOperationDecidesTheKind)
{
    // Each row starts from the defaults, so it changes only what its lambda sets.
    for (const FaultCase& c : kFaultCases) {
        SCOPED_TRACE(c.name);
        OperatingParameters params = DefaultParameters();
        c.change(params);
        // A geometry fault ends the row, since no geometry exists to pass to the cases.
        if (c.geometry) {
            test::ExpectArithmeticFault([&] { ComputeChannelGeometry(params); }, *c.geometry, c.site);
            continue;
        }
        const ChannelGeometry geometry = ComputeChannelGeometry(params);
        // The four cases computed together record each case's fault in its outcome; below, each is
        // checked against the same case run alone.
        const CaseOutcomes together = ComputeConveyingCases(params, geometry);
        for (std::size_t i = 0; i < kConveyingCases.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "case " << i + 1);
            // Runs case i by itself; a fault throws out of this lambda, so the finiteness check
            // applies only when nothing is thrown.
            const auto alone = [&] {
                const CaseTerms terms = ComputeCaseTerms(kConveyingCases[i], params, geometry);
                const Throughput throughput = ComputeThroughput(terms, params, geometry);
                EXPECT_TRUE(std::isfinite(throughput.Q));
            };
            EXPECT_EQ(together[i].fault, c.cases[i]);
            // The table records only Case 1's site, so the other cases' sites go unchecked.
            if (i == 0) {
                EXPECT_EQ(together[i].faultSite, c.site);
            }
            // A faulting case must throw the same kind alone; a computing case must not throw
            // alone and must give a finite output together.
            if (c.cases[i]) {
                test::ExpectArithmeticFault(alone, *c.cases[i], i == 0 ? std::optional(c.site) : std::nullopt);
            } else {
                EXPECT_NO_THROW(alone());
                EXPECT_TRUE(std::isfinite(together[i].result.Q));
            }
        }
    }
}

} // namespace
} // namespace feedzone
