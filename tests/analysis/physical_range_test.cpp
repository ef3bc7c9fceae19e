// The physical range against the model's own evaluation: which condition a
// parameter set breaks first, also where the geometry or a case faulted.
#include "analysis/physical_range.h"

#include "model/parameter_table.h"
#include "run/evaluation.h"
#include "tests/analysis/range_violation_printer.h"
#include "tests/support/default_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>

namespace feedzone {

namespace {

using test::DefaultParametersWith;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

RangeViolation Broken(RangeCondition condition)
{
    return RangeViolation{condition};
}

RangeViolation AngleOf(ConveyingCase conveyingCase)
{
    return RangeViolation{RangeCondition::ConveyingAngle, conveyingCase};
}

std::optional<RangeViolation> FirstViolationOf(const OperatingParameters& params)
{
    return FirstRangeViolation(params, EvaluateParameterSet(params));
}

struct RangeCase {
    const char* name;
    OperatingParameters params;
    std::optional<RangeViolation> expected;
};

const RangeCase kRangeCases[] = {
    {"defaults", kDefaultParameters, std::nullopt},

    // One parameter at a time across its own condition.
    {"D NaN", DefaultParametersWith([](auto& p) { p.BarrelDiameter = kNaN; }),
     Broken(RangeCondition::FiniteParameters)},
    {"f_s infinite", DefaultParametersWith([](auto& p) { p.ScrewFriction = kInfinity; }),
     Broken(RangeCondition::FiniteParameters)},
    {"PR NaN", DefaultParametersWith([](auto& p) { p.PressureRatio = kNaN; }),
     Broken(RangeCondition::FiniteParameters)},
    {"D 0", DefaultParametersWith([](auto& p) { p.BarrelDiameter = 0.0; }), Broken(RangeCondition::PositiveDiameter)},
    {"D -6.5", DefaultParametersWith([](auto& p) { p.BarrelDiameter = -6.5; }),
     Broken(RangeCondition::PositiveDiameter)},
    {"H 0", DefaultParametersWith([](auto& p) { p.ChannelHeight = 0.0; }), Broken(RangeCondition::ChannelHeight)},
    {"H -0", DefaultParametersWith([](auto& p) { p.ChannelHeight = -0.0; }), Broken(RangeCondition::ChannelHeight)},
    {"H D/2 exactly, no root", DefaultParametersWith([](auto& p) { p.ChannelHeight = 3.25; }),
     Broken(RangeCondition::ChannelHeight)},
    {"H 4, a negative root", DefaultParametersWith([](auto& p) { p.ChannelHeight = 4.0; }),
     Broken(RangeCondition::ChannelHeight)},
    {"LD 0", DefaultParametersWith([](auto& p) { p.LengthToDiameter = 0.0; }), Broken(RangeCondition::PositiveLength)},
    {"S 0", DefaultParametersWith([](auto& p) { p.ScrewPitch = 0.0; }), Broken(RangeCondition::PositivePitch)},
    {"S -6.5", DefaultParametersWith([](auto& p) { p.ScrewPitch = -6.5; }), Broken(RangeCondition::PositivePitch)},
    {"b -0.1", DefaultParametersWith([](auto& p) { p.FlightWidthAxial = -0.1; }), Broken(RangeCondition::FlightWidth)},
    {"N 0", DefaultParametersWith([](auto& p) { p.ScrewSpeed = 0.0; }), Broken(RangeCondition::PositiveSpeed)},
    {"N -52", DefaultParametersWith([](auto& p) { p.ScrewSpeed = -52.0; }), Broken(RangeCondition::PositiveSpeed)},
    {"PR 0.5, a falling pressure", DefaultParametersWith([](auto& p) { p.PressureRatio = 0.5; }),
     Broken(RangeCondition::PressureRise)},
    // A pressure falling by a factor e in a short zone takes M of Case 1 below -B:
    // the closed form's angle, though between 0 and 90 degrees, solves the
    // balance no longer.
    {"LD 0.1, PR 1/e", DefaultParametersWith([](auto& p) {
         p.LengthToDiameter = 0.1;
         p.PressureRatio = 0.36787944117144233;
     }),
     Broken(RangeCondition::PressureRise)},
    {"PR 0", DefaultParametersWith([](auto& p) { p.PressureRatio = 0.0; }), Broken(RangeCondition::PressureRise)},
    {"f_ba -0.25", DefaultParametersWith([](auto& p) { p.BarrelFrictionAxial = -0.25; }),
     Broken(RangeCondition::BarrelFrictionAxial)},
    {"f_bc 0", DefaultParametersWith([](auto& p) { p.BarrelFrictionCircum = 0.0; }),
     Broken(RangeCondition::BarrelFrictionCircum)},
    {"f_s -0.25", DefaultParametersWith([](auto& p) { p.ScrewFriction = -0.25; }),
     Broken(RangeCondition::ScrewFriction)},

    // The geometry's conditions. The flight width closes the channel at the root
    // first (b above S cos theta_s / cos theta_b, about 5.95), then at mid-depth
    // (about 6.32), at the barrel only at b = S.
    {"b 6.0 closes the root", DefaultParametersWith([](auto& p) { p.FlightWidthAxial = 6.0; }),
     Broken(RangeCondition::RootChannelWidth)},
    {"b 6.4 closes mid-depth", DefaultParametersWith([](auto& p) { p.FlightWidthAxial = 6.4; }),
     Broken(RangeCondition::MeanChannelWidth)},
    {"b = S closes the barrel", DefaultParametersWith([](auto& p) { p.FlightWidthAxial = 6.5; }),
     Broken(RangeCondition::BarrelChannelWidth)},
    // tan theta_m is about 0.406, so the flights lock above f_s = 2.47.
    {"f_s 3 locks the flights", DefaultParametersWith([](auto& p) { p.ScrewFriction = 3.0; }),
     Broken(RangeCondition::GeometryFactorDenominator)},

    // The cases' angles.
    {"LD 0.74: Case 1 negative", DefaultParametersWith([](auto& p) { p.LengthToDiameter = 0.74; }),
     AngleOf(ConveyingCase::FullFrictionWithPressureRise)},
    {"LD 0.70: Case 1 faults", DefaultParametersWith([](auto& p) { p.LengthToDiameter = 0.70; }),
     AngleOf(ConveyingCase::FullFrictionWithPressureRise)},
    {"f_bc 0.2147: output 300 at a negative angle", DefaultParametersWith([](auto& p) {
         p.BarrelFrictionCircum = 0.2147;
     }),
     AngleOf(ConveyingCase::FullFrictionWithPressureRise)},
    {"f_s 0.685: Case 1 far above Case 4", DefaultParametersWith([](auto& p) { p.ScrewFriction = 0.685; }),
     AngleOf(ConveyingCase::FullFrictionWithPressureRise)},
    // Without any friction but the barrel's circumferential one, the cases
    // without pressure meet no resistance: their plug would not turn at all.
    {"f_s 0, f_ba 0: the frictionless limit", DefaultParametersWith([](auto& p) {
         p.ScrewFriction = 0.0;
         p.BarrelFrictionAxial = 0.0;
     }),
     AngleOf(ConveyingCase::NoFlightFriction)},

    // Boundaries that lie inside.
    {"PR 1", DefaultParametersWith([](auto& p) { p.PressureRatio = 1.0; }), std::nullopt},
    {"b 0", DefaultParametersWith([](auto& p) { p.FlightWidthAxial = 0.0; }), std::nullopt},
    {"f_s 0", DefaultParametersWith([](auto& p) { p.ScrewFriction = 0.0; }), std::nullopt},
    {"f_ba 0", DefaultParametersWith([](auto& p) { p.BarrelFrictionAxial = 0.0; }), std::nullopt},
};

TEST(PhysicalRange, FirstBrokenCondition)
{
    for (const RangeCase& c : kRangeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstViolationOf(c.params), c.expected);
    }
}

// A geometry that faulted still gives an answer: the parameter condition whose
// breach made it fault, K's denominator where K divides by zero, or, with every
// parameter in its range (pi D overflows), Case 1's angle, which does not exist.
TEST(PhysicalRange, FaultedGeometry)
{
    const RangeCase cases[] = {
        {"H D/2 exactly", DefaultParametersWith([](auto& p) { p.ChannelHeight = 3.25; }),
         Broken(RangeCondition::ChannelHeight)},
        {"D 1e308", DefaultParametersWith([](auto& p) { p.BarrelDiameter = 1e308; }),
         AngleOf(ConveyingCase::FullFrictionWithPressureRise)},
        // f_s sin theta_m == cos theta_m to the last bit: K divides by zero.
        {"flights exactly at the locking angle", DefaultParametersWith([](auto& p) {
             p.ScrewFriction = 2.4649419282012222;
         }),
         Broken(RangeCondition::GeometryFactorDenominator)},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Evaluation evaluation = EvaluateParameterSet(c.params);
        ASSERT_FALSE(evaluation.geometry);
        EXPECT_EQ(FirstRangeViolation(c.params, evaluation), c.expected);
    }
}

// The earlier condition wins where a set breaks several.
TEST(PhysicalRange, FirstConditionInOrderWins)
{
    const OperatingParameters params = DefaultParametersWith([](auto& p) {
        p.ScrewFriction = -1.0;
        p.ChannelHeight = 4.0;
        p.LengthToDiameter = 0.70;
    });
    EXPECT_EQ(FirstViolationOf(params), Broken(RangeCondition::ChannelHeight));
}

TEST(PhysicalRange, ConditionTexts)
{
    EXPECT_EQ(RangeConditionText(Broken(RangeCondition::ChannelHeight)), "0 < H < D/2");
    EXPECT_EQ(RangeConditionText(Broken(RangeCondition::RootChannelWidth)), "W_s > 0");
    EXPECT_EQ(RangeConditionText(Broken(RangeCondition::PressureRise)), "PR >= 1");
    EXPECT_EQ(RangeConditionText(AngleOf(ConveyingCase::FullFrictionWithPressureRise)), "0 < phi_1 < 90 deg");
    EXPECT_EQ(RangeConditionText(AngleOf(ConveyingCase::FullFrictionNoPressureRise)), "0 < phi_4 < 90 deg");
}

// Each parameter's lower bound is where its own condition starts to break: at
// the bound only where the bound is not reached, just below it always.
TEST(PhysicalRange, LowerBoundsAreTheParametersConditions)
{
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        SCOPED_TRACE(kParameters[i].symbol);
        const ParameterLowerBound bound = LowerBoundOf(i);
        OperatingParameters params = kDefaultParameters;
        params.*kParameters[i].field = bound.value;
        const std::optional<RangeViolation> atBound = FirstViolationOf(params);
        EXPECT_EQ(atBound == Broken(static_cast<RangeCondition>(i + 1)), !bound.reached);
        EXPECT_EQ(AboveLowerBound(i, bound.value), bound.reached);
        params.*kParameters[i].field = std::nextafter(bound.value, -kInfinity);
        EXPECT_EQ(FirstViolationOf(params), Broken(static_cast<RangeCondition>(i + 1)));
        EXPECT_FALSE(AboveLowerBound(i, params.*kParameters[i].field));
    }
}

// Every condition, and every case's angle, has its own text.
TEST(PhysicalRange, TextsAreDistinct)
{
    std::set<std::string_view> texts;
    const auto last = static_cast<int>(RangeCondition::GeometryFactorDenominator);
    for (int condition = 0; condition <= last; ++condition) {
        texts.insert(RangeConditionText(Broken(static_cast<RangeCondition>(condition))));
    }
    for (const ConveyingCase conveyingCase : kConveyingCases) {
        texts.insert(RangeConditionText(AngleOf(conveyingCase)));
    }
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(last) + 1 + kConveyingCases.size());
}

} // namespace
} // namespace feedzone
