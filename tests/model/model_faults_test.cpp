// The model's faults, one table: for each parameter set where the first faulting
// operation is known, the kind the geometry or each case raises, checked through
// the steps one by one and through the four cases computed together.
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

struct FaultCase {
    const char* name;
    void (*change)(OperatingParameters&);
    std::optional<ArithmeticFaultKind> geometry; // set: the geometry faults and no case is reached
    CaseKinds cases;                             // per case; nothing: the case computes
};

const FaultCase kFaultCases[] = {
    {"D = 0", [](OperatingParameters& p) { p.BarrelDiameter = 0.0; }, kDivisionByZero, {}},
    {"D = -0", [](OperatingParameters& p) { p.BarrelDiameter = -0.0; }, kDivisionByZero, {}},
    {"D a denormal", [](OperatingParameters& p) { p.BarrelDiameter = 1e-320; }, kOverflow, {}},
    {"H = D / 2", [](OperatingParameters& p) { p.ChannelHeight = 3.25; }, kDivisionByZero, {}},
    {"H = D", [](OperatingParameters& p) { p.ChannelHeight = 6.5; }, kDivisionByZero, {}},
    {"S = 0", [](OperatingParameters& p) { p.ScrewPitch = 0.0; }, kInvalid, {}},
    {"S = 0 and D = 0",
     [](OperatingParameters& p) {
         p.ScrewPitch = 0.0;
         p.BarrelDiameter = 0.0;
     },
     kInvalid,
     {}},
    {"D = 1E308", [](OperatingParameters& p) { p.BarrelDiameter = 1e308; }, kOverflow, {}},
    {"S = 1E308", [](OperatingParameters& p) { p.ScrewPitch = 1e308; }, kOverflow, {}},
    {"H = -1E308", [](OperatingParameters& p) { p.ChannelHeight = -1e308; }, kOverflow, {}},
    {"LD = 0.70", [](OperatingParameters& p) { p.LengthToDiameter = 0.70; }, {}, {kInvalid, {}, {}, {}}},
    {"PR = 0", [](OperatingParameters& p) { p.PressureRatio = 0.0; }, {}, {kDivisionByZero, {}, {}, {}}},
    {"PR = -0", [](OperatingParameters& p) { p.PressureRatio = -0.0; }, {}, {kDivisionByZero, {}, {}, {}}},
    {"PR = -1", [](OperatingParameters& p) { p.PressureRatio = -1.0; }, {}, {kInvalid, {}, {}, {}}},
    {"PR = -1000", [](OperatingParameters& p) { p.PressureRatio = -1000.0; }, {}, {kInvalid, {}, {}, {}}},
    {"f_bc = 0",
     [](OperatingParameters& p) { p.BarrelFrictionCircum = 0.0; },
     {},
     {kDivisionByZero, kDivisionByZero, kDivisionByZero, kDivisionByZero}},
    {"f_bc = 0 and PR = -1",
     [](OperatingParameters& p) {
         p.BarrelFrictionCircum = 0.0;
         p.PressureRatio = -1.0;
     },
     {},
     {kDivisionByZero, kDivisionByZero, kDivisionByZero, kDivisionByZero}},
    {"b = S, so W_b = 0",
     [](OperatingParameters& p) { p.FlightWidthAxial = p.ScrewPitch; },
     {},
     {kDivisionByZero, kDivisionByZero, kDivisionByZero, kDivisionByZero}},
    {"N = 1E308", [](OperatingParameters& p) { p.ScrewSpeed = 1e308; }, {}, {kOverflow, kOverflow, kOverflow, kOverflow}},
    {"N near the double range",
     [](OperatingParameters& p) { p.ScrewSpeed = 1.7e308; },
     {},
     {kOverflow, kOverflow, kOverflow, kOverflow}},
    {"f_ba = 1E308, f_bc = 1E-300",
     [](OperatingParameters& p) {
         p.BarrelFrictionAxial = 1e308;
         p.BarrelFrictionCircum = 1e-300;
     },
     {},
     {kOverflow, kOverflow, kOverflow, kOverflow}},
};

TEST(ModelFaults, FirstFaultingOperationDecidesTheKind)
{
    for (const FaultCase& c : kFaultCases) {
        SCOPED_TRACE(c.name);
        OperatingParameters params = DefaultParameters();
        c.change(params);
        if (c.geometry) {
            test::ExpectArithmeticFault([&] { ComputeChannelGeometry(params); }, *c.geometry);
            continue;
        }
        const ChannelGeometry geometry = ComputeChannelGeometry(params);
        const CaseOutcomes together = ComputeConveyingCases(params, geometry);
        for (std::size_t i = 0; i < kConveyingCases.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "case " << i + 1);
            const auto alone = [&] {
                const CaseTerms terms = ComputeCaseTerms(kConveyingCases[i], params, geometry);
                const Throughput throughput = ComputeThroughput(terms, params, geometry);
                EXPECT_TRUE(std::isfinite(throughput.Q));
            };
            EXPECT_EQ(together[i].fault, c.cases[i]);
            if (c.cases[i]) {
                test::ExpectArithmeticFault(alone, *c.cases[i]);
            } else {
                EXPECT_NO_THROW(alone());
                EXPECT_TRUE(std::isfinite(together[i].result.Q));
            }
        }
    }
}

} // namespace
} // namespace feedzone
