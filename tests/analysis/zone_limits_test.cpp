// The closed forms of the zone's limits against the model itself: Case 1's output
// changes sign between values just below and just above each limit.
#include "analysis/zone_limits.h"

#include "run/evaluation.h"
#include "tests/support/default_parameters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace feedzone {
namespace {

using test::DefaultParametersWith;

// For the default prMax of about 5.5e31, the probes sit about 5.5e22 below and above it.
constexpr double kJustBeside = 1e-9; // relative step to either side of a limit

// `params` is taken by value, so each probe starts from the case's own parameters and changes only
// the field named by the member pointer. A fault in Case 1 fails the test, but its Q is still
// returned.
double Case1Output(OperatingParameters params, double OperatingParameters::*field, double value)
{
    params.*field = value;
    const Evaluation evaluation = EvaluateParameterSet(params);
    EXPECT_FALSE(evaluation.cases[0].fault) << "at " << value;
    return evaluation.cases[0].result.Q;
}

struct LimitCase {
    const char* name;
    OperatingParameters params;
};

// The defaults plus variations of L/D, PR with f_s, and D with H and f_bc, so that the limits are
// checked away from a single parameter set.
const LimitCase kLimitCases[] = {
    {"defaults", DefaultParametersWith([](OperatingParameters&) {})},
    {"L/D 2", DefaultParametersWith([](OperatingParameters& p) { p.LengthToDiameter = 2.0; })},
    {"L/D 0.75", DefaultParametersWith([](OperatingParameters& p) { p.LengthToDiameter = 0.75; })},
    {"PR 50, f_s 0.4", DefaultParametersWith([](OperatingParameters& p) {
         p.PressureRatio = 50.0;
         p.ScrewFriction = 0.4;
     })},
    {"D 8, H 1, f_bc 0.5", DefaultParametersWith([](OperatingParameters& p) {
         p.BarrelDiameter = 8.0;
         p.ChannelHeight = 1.0;
         p.BarrelFrictionCircum = 0.5;
     })},
};

// Case 1's Q is positive just below prMax and negative just above it. This also checks that
// lnPrMax is the logarithm of prMax.
TEST(ZoneLimits, Case1OutputChangesSignAtTheHighestPressureRatio)
{
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        const ZoneLimits limits = ComputeZoneLimits(c.params);
        // ASSERT, because without prMax there is no place to probe.
        ASSERT_TRUE(limits.prMax);
        EXPECT_DOUBLE_EQ(std::log(*limits.prMax), *limits.lnPrMax);
        const auto field = &OperatingParameters::PressureRatio;
        EXPECT_GT(Case1Output(c.params, field, *limits.prMax * (1.0 - kJustBeside)), 0.0);
        EXPECT_LT(Case1Output(c.params, field, *limits.prMax * (1.0 + kJustBeside)), 0.0);
    }
}

// The sign runs the opposite way from the pressure ratio: Q is positive just above ldMin and
// negative just below it.
TEST(ZoneLimits, Case1OutputChangesSignAtTheShortestLengthToDiameter)
{
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        const ZoneLimits limits = ComputeZoneLimits(c.params);
        ASSERT_TRUE(limits.ldMin);
        // A limit of 0 would put both probes at 0, so the sign change needs a positive limit.
        ASSERT_GT(*limits.ldMin, 0.0);
        const auto field = &OperatingParameters::LengthToDiameter;
        EXPECT_GT(Case1Output(c.params, field, *limits.ldMin * (1.0 + kJustBeside)), 0.0);
        EXPECT_LT(Case1Output(c.params, field, *limits.ldMin * (1.0 - kJustBeside)), 0.0);
    }
}

// At the defaults, ldMin is about 0.75612 and prMax is within 1% of 5.5e31. The first term's
// pressure equals ln(1000) times the balance's pressureFactor.
TEST(ZoneLimits, DefaultsCarryTheirPressureRatioFromLengthToDiameter0756)
{
    const ZoneLimits limits = ComputeZoneLimits(DefaultParametersWith([](OperatingParameters&) {}));
    ASSERT_TRUE(limits.balance && limits.ldMin && limits.prMax);
    EXPECT_NEAR(*limits.ldMin, 0.75612, 0.00001);
    EXPECT_NEAR(*limits.prMax / 5.5e31, 1.0, 0.01);
    EXPECT_NEAR(limits.balance->B, 0.190844, 5e-7);
    EXPECT_NEAR(limits.balance->M[0], 0.341788, 5e-7);
    EXPECT_NEAR(limits.balance->terms[0].pressure, std::log(1000.0) * limits.balance->pressureFactor, 1e-15);
}

// Each case states which of balance, lnPrMax and prMax exist, and the expected ldMin if any. For
// example, PR 1 gives ldMin 0, and L/D 0 or -1 still gives 0.75612 but no pressure limit. L/D 100
// has lnPrMax but no prMax, because the ratio would exceed the largest double. With H 3.25, none
// of the four values exists.
TEST(ZoneLimits, ValuesThatDoNotExist)
{
    struct Case {
        const char* name;
        OperatingParameters params;
        bool balance;
        bool lnPrMax;
        bool prMax;
        std::optional<double> ldMin;
    };
    const Case cases[] = {
        {"no pressure rise needs no length", DefaultParametersWith([](OperatingParameters& p) { p.PressureRatio = 1.0; }),
         true, true, true, 0.0},
        // A falling pressure is outside the range, and a short zone faults on it
        // rather than carrying it: L/D 0.1 at PR 0.1.
        {"a falling pressure has no shortest length",
         DefaultParametersWith([](OperatingParameters& p) { p.PressureRatio = 0.1; }), true, true, true,
         std::nullopt},
        {"a pressure ratio of 0 has no logarithm",
         DefaultParametersWith([](OperatingParameters& p) { p.PressureRatio = 0.0; }), true, true, true,
         std::nullopt},
        // The shortest length does not depend on the length given.
        {"a zone without length", DefaultParametersWith([](OperatingParameters& p) { p.LengthToDiameter = 0.0; }),
         true, false, false, 0.75612},
        {"a negative length", DefaultParametersWith([](OperatingParameters& p) { p.LengthToDiameter = -1.0; }), true,
         false, false, 0.75612},
        {"a pressure term that pushes",
         DefaultParametersWith([](OperatingParameters& p) { p.BarrelFrictionCircum = -0.75; }), true, false, false,
         std::nullopt},
        {"a channel without depth has no pressure term",
         DefaultParametersWith([](OperatingParameters& p) { p.ChannelHeight = 0.0; }), true, false, false, 0.0},
        {"friction holds the plug without pressure",
         DefaultParametersWith([](OperatingParameters& p) { p.ScrewFriction = 2.0; }), true, true, true, std::nullopt},
        {"a long zone builds more than a double holds",
         DefaultParametersWith([](OperatingParameters& p) { p.LengthToDiameter = 100.0; }), true, true, false, 0.75612},
        {"the geometry faults", DefaultParametersWith([](OperatingParameters& p) { p.ChannelHeight = 3.25; }), false,
         false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZoneLimits limits = ComputeZoneLimits(c.params);
        EXPECT_EQ(limits.balance.has_value(), c.balance);
        EXPECT_EQ(limits.lnPrMax.has_value(), c.lnPrMax);
        EXPECT_EQ(limits.prMax.has_value(), c.prMax);
        // ASSERT, so that ldMin is dereferenced below only when both sides agree that it exists.
        ASSERT_EQ(limits.ldMin.has_value(), c.ldMin.has_value());
        if (c.ldMin) {
            EXPECT_NEAR(*limits.ldMin, *c.ldMin, 0.00001);
        }
    }
}

} // namespace
} // namespace feedzone
