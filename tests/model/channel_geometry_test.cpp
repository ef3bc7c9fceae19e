/*
 * Checks ComputeChannelGeometry, which derives the screw channel's angles, widths, diameters,
 * factor K and down-channel length from OperatingParameters. DefaultParametersWith copies the
 * defaults and lets a lambda change chosen fields. The tests compare against six-decimal reference
 * values and check which inputs each quantity responds to. Exact comparisons prove that a
 * parameter does not enter a quantity at all.
 */
#include "model/channel_geometry.h"

#include "tests/model/model_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace feedzone {
namespace {

using test::DefaultParameters;
using test::DefaultParametersWith;

// Reference values are given to six decimals.
constexpr double kSixDecimals = 5.01e-7;

TEST(ChannelGeometry, DefaultParametersGiveReferenceValues)
{
    const ChannelGeometry g = ComputeChannelGeometry(DefaultParameters());
    struct Expected {
        const char* name;
        double value;
        double reference;
    };
    const Expected quantities[] = {
        {"theta_b", g.theta_b, 0.308169},
        {"theta_m", g.theta_m, 0.385401},
        {"theta_s", g.theta_s, 0.509874},
        {"e", g.e, 0.619379},
        {"n", g.n, 0.866667},
        {"W_b", g.W_b, 5.574410},
        {"W_m", g.W_m, 5.403831},
        {"W_s", g.W_s, 5.053861},
        {"D_m", g.D_m, 5.1},
        {"D_s", g.D_s, 3.7},
        {"K", g.K, 0.572531},
        {"Z_b", g.Z_b, 171.439232},
    };
    for (const Expected& q : quantities) {
        EXPECT_NEAR(q.value, q.reference, kSixDecimals) << q.name;
    }
    EXPECT_NEAR(g.theta_b * 180.0 / std::numbers::pi, 17.657, 5e-4);
}

// The normal flight width is taken at the barrel angle and subtracted in all three widths.
TEST(ChannelGeometry, FlightWidthShiftsAllWidthsByTheSameAmount)
{
    const ChannelGeometry narrow = ComputeChannelGeometry(DefaultParameters());
    const ChannelGeometry wide =
        ComputeChannelGeometry(DefaultParametersWith([](auto& p) { p.FlightWidthAxial = 1.65; }));
    // The axial flight width goes from 0.65 to 1.65, a step of 1.0, so every width moves by 1.0
    // cos theta_b. At the defaults, e = 0.65 × 0.952894 = 0.619379.
    const double shift = 1.0 * narrow.cos_theta_b;
    EXPECT_NEAR(wide.e - narrow.e, shift, 1e-14);
    EXPECT_NEAR(narrow.W_b - wide.W_b, shift, 1e-14);
    EXPECT_NEAR(narrow.W_m - wide.W_m, shift, 1e-14);
    EXPECT_NEAR(narrow.W_s - wide.W_s, shift, 1e-14);
    // EXPECT_EQ, not a tolerance: the flight width must not touch the mean angle or K at all.
    EXPECT_EQ(wide.theta_m, narrow.theta_m);
    EXPECT_EQ(wide.K, narrow.K);
}

// Z_b = S LD / sin(arctan(S / (pi D))) = LD sqrt(S^2 + (pi D)^2): the pitch, not D, sets the axial length.
TEST(ChannelGeometry, DownChannelLengthUsesPitchTimesLD)
{
    struct Case {
        double D, H, LD, S;
    };
    // The third case changes only H, and Z_b must not change, since the formula holds only LD, S
    // and D. The tolerance is relative (1e-13 of the value) because Z_b spans a wide range. At the
    // defaults it is 8 × 6.5 × sqrt(1 + pi^2) = 171.44.
    const Case cases[] = {{6.5, 1.4, 8.0, 6.5},
                          {10.0, 1.4, 8.0, 6.5},
                          {10.0, 3.0, 8.0, 6.5},
                          {6.5, 1.4, 1.0, 3.0},
                          {6.5, 1.4, 20.0, 13.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "D " << c.D << " H " << c.H << " LD " << c.LD << " S " << c.S);
        const ChannelGeometry g = ComputeChannelGeometry(DefaultParametersWith([&](auto& p) {
            p.BarrelDiameter = c.D;
            p.ChannelHeight = c.H;
            p.LengthToDiameter = c.LD;
            p.ScrewPitch = c.S;
        }));
        const double expected = c.LD * std::hypot(c.S, std::numbers::pi * c.D);
        EXPECT_NEAR(g.Z_b, expected, expected * 1e-13);
    }
}

// K depends on the mean-diameter angle and the screw friction only.
TEST(ChannelGeometry, FactorKIgnoresBarrelFriction)
{
    const ChannelGeometry reference = ComputeChannelGeometry(DefaultParameters());
    // Barrel frictions and LD change together here, and K must stay bit for bit the same.
    const ChannelGeometry changed = ComputeChannelGeometry(DefaultParametersWith([](auto& p) {
        p.BarrelFrictionAxial = 0.9;
        p.BarrelFrictionCircum = 0.1;
        p.LengthToDiameter = 2.0;
    }));
    EXPECT_EQ(changed.K, reference.K);

    const ChannelGeometry frictionless =
        ComputeChannelGeometry(DefaultParametersWith([](auto& p) { p.ScrewFriction = 0.0; }));
    // With no screw friction, K reduces to (D_m / D) tan theta_m, using the default diameters 5.1
    // and 6.5.
    EXPECT_NEAR(frictionless.K, (5.1 / 6.5) * std::tan(reference.theta_m), 1e-15);
}

} // namespace
} // namespace feedzone
