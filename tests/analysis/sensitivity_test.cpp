// The elasticities against functions whose elasticity is known and against a
// much finer Richardson estimate on the model itself; the sides of the change
// against the model evaluated there; the order of the swings.
#include "analysis/sensitivity.h"

#include "model/parameter_table.h"
#include "tests/support/default_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <utility>
#include <optional>

namespace feedzone {
namespace {

using test::DefaultParametersWith;

// Finds a field's position in kParameters by comparing member pointers; a field not in the table
// gives kParameters.size().
std::size_t ParameterIndex(double OperatingParameters::*field)
{
    return static_cast<std::size_t>(
        std::find_if(kParameters.begin(), kParameters.end(), [field](const auto& d) { return d.field == field; }) -
        kParameters.begin());
}

// The accuracy the step gives: about 4e-11 from rounding and truncation alike,
// with room for a model that rounds a little worse than its parameters.
constexpr double kElasticityTolerance = 1e-9;

double Tolerance(double elasticity)
{
    return kElasticityTolerance * std::max(1.0, std::abs(elasticity));
}

// Evaluates f at p and at the two points ElasticityDifferencePoints picks for p, and hands the
// three values to ElasticityFromDifference.
std::optional<double> ElasticityOf(const std::function<double(double)>& f, double p)
{
    const DifferencePoints points = ElasticityDifferencePoints(p);
    return ElasticityFromDifference(p, points, f(p), f(points.below), f(points.above));
}

// A function with its exact elasticity p f'(p) / f(p) at a point p.
struct KnownElasticity {
    const char* name;
    std::function<double(double)> f;
    double p;
    double elasticity;
};

TEST(Sensitivity, DifferenceGivesKnownElasticitiesToTheClaimedAccuracy)
{
    // p^3 at -2 still gives 3, as the elasticity follows ln |Q|; tan at 1 gives p sec^2 p / tan p
    // = 2 / sin 2, about 2.20; the last case reaches outputs near 1.1e72 to test scaling far from
    // 1.
    const KnownElasticity cases[] = {
        {"p^3", [](double p) { return p * p * p; }, 2.0, 3.0},
        {"p^3 below zero", [](double p) { return p * p * p; }, -2.0, 3.0},
        {"p^-2", [](double p) { return 1.0 / (p * p); }, 0.7, -2.0},
        {"sqrt p", [](double p) { return std::sqrt(p); }, 1e-5, 0.5},
        {"exp p", [](double p) { return std::exp(p); }, 1.5, 1.5},
        {"ln p", [](double p) { return std::log(p); }, 3.0, 1.0 / std::log(3.0)},
        {"tan p", [](double p) { return std::tan(p); }, 1.0, 2.0 / std::sin(2.0)},
        {"large scale", [](double p) { return 7e30 * p * p; }, 4e20, 2.0},
    };
    for (const KnownElasticity& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> elasticity = ElasticityOf(c.f, c.p);
        // ASSERT, so a missing estimate ends the case before it is dereferenced.
        ASSERT_TRUE(elasticity);
        EXPECT_NEAR(*elasticity, c.elasticity, Tolerance(c.elasticity));
    }
}

// The model's three outputs as optionals, nullopt standing for a fault at that point, with the
// elasticity expected, or nullopt for none.
struct DifferenceCase {
    const char* name;
    double p;
    std::optional<double> atValue;
    std::optional<double> below;
    std::optional<double> above;
    std::optional<double> expected;
};

TEST(Sensitivity, ElasticityIsDefinedOnlyWhereLnAbsQHasADerivative)
{
    // Any fault, a zero Q at p, or a sign change among the three outputs gives no elasticity; at p
    // = 0 only the value at p matters, giving 0 if Q is nonzero. The negative case: (-1.1 - -0.9)
    // / -1 = 0.2, times p = 2, over the span 2(1 + h) - 2(1 - h) = 4h with h = ElasticityStep().
    const DifferenceCase cases[] = {
        {"faults at p", 2.0, std::nullopt, 1.0, 1.0, std::nullopt},
        {"faults below", 2.0, 1.0, std::nullopt, 1.0, std::nullopt},
        {"faults above", 2.0, 1.0, 1.0, std::nullopt, std::nullopt},
        {"Q is 0", 2.0, 0.0, -1.0, 1.0, std::nullopt},
        {"a zero within the step", 2.0, 1e-12, -1e-12, 3e-12, std::nullopt},
        {"a pole within the step", 2.0, -5.0, 5.0, -6.0, std::nullopt},
        {"0 beside", 2.0, 1.0, 0.0, 2.0, std::nullopt},
        {"p = 0 with an output", 0.0, 3.0, std::nullopt, std::nullopt, 0.0},
        {"p = 0 with Q 0", 0.0, 0.0, std::nullopt, std::nullopt, std::nullopt},
        {"p = 0 faulting", 0.0, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"negative outputs", 2.0, -1.0, -0.9, -1.1, 0.2 / 1.0 * 2.0 / (4.0 * ElasticityStep())},
    };
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> elasticity =
            ElasticityFromDifference(c.p, ElasticityDifferencePoints(c.p), c.atValue, c.below, c.above);
        // Presence is compared first so the value is read only when both have one.
        ASSERT_EQ(elasticity.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_NEAR(*elasticity, *c.expected, Tolerance(*c.expected));
        }
    }
}

// The case's output with one parameter at a value, from the model.
double Output(OperatingParameters params, std::size_t parameter, double value, std::size_t caseIndex)
{
    // params is a copy, so the caller's set is unchanged.
    params.*kParameters[parameter].field = value;
    const Evaluation evaluation = EvaluateParameterSet(params);
    // Non-fatal: a faulted case still returns its result's Q, and the fault shows as a separate
    // failure.
    EXPECT_FALSE(evaluation.cases[caseIndex].fault);
    return evaluation.cases[caseIndex].result.Q;
}

// A central difference of ln Q over a relative step h, through the doubles as
// they lie.
double CentralElasticity(const OperatingParameters& base, std::size_t parameter, std::size_t caseIndex, double h)
{
    const double value = base.*kParameters[parameter].field;
    const double below = value * (1.0 - h);
    const double above = value * (1.0 + h);
    // Divides by the actual gap between the rounded points rather than 2 h value; each estimate
    // takes three model runs.
    return (Output(base, parameter, above, caseIndex) - Output(base, parameter, below, caseIndex)) /
           Output(base, parameter, value, caseIndex) * value / (above - below);
}

// Richardson's extrapolation of steps 1e-3 and 5e-4 cancels the h^2 term:
// its error, O(h^4) and about eps/h from rounding, is near 1e-13.
double RichardsonElasticity(const OperatingParameters& base, std::size_t parameter, std::size_t caseIndex)
{
    // With E(h) = E + c h^2, 4 E(h/2) - E(h) = 4E + c h^2 - E - c h^2 = 3E, so dividing by 3
    // leaves E.
    constexpr double kCoarse = 1e-3;
    return (4.0 * CentralElasticity(base, parameter, caseIndex, kCoarse / 2.0) -
            CentralElasticity(base, parameter, caseIndex, kCoarse)) /
           3.0;
}

// A base set and the relative change applied to each parameter in turn.
struct SideCase {
    const char* name;
    OperatingParameters base;
    double change;
};

TEST(Sensitivity, ModelElasticitiesAgreeWithAFinerRichardsonEstimate)
{
    // The defaults plus two sets away from them, all at the default change.
    const SideCase sets[] = {
        {"defaults", kDefaultParameters, kDefaultSensitivityChange},
        {"PR 50, f_s 0.4", DefaultParametersWith([](OperatingParameters& p) {
             p.PressureRatio = 50.0;
             p.ScrewFriction = 0.4;
         }),
         kDefaultSensitivityChange},
        {"D 8, H 1, f_bc 0.5", DefaultParametersWith([](OperatingParameters& p) {
             p.BarrelDiameter = 8.0;
             p.ChannelHeight = 1.0;
             p.BarrelFrictionCircum = 0.5;
         }),
         kDefaultSensitivityChange},
    };
    for (const SideCase& set : sets) {
        const OperatingParameters& base = set.base;
        const Sensitivity sensitivity = ComputeSensitivity(base, set.change);
        for (std::size_t p = 0; p < kParameterCount; ++p) {
            for (std::size_t c = 0; c < kConveyingCases.size(); ++c) {
                SCOPED_TRACE(std::string(set.name) + ": " + std::string(kParameters[p].symbol) + " case " +
                             std::to_string(c + 1));
                const std::optional<double> elasticity = sensitivity.parameters[p].elasticity[c];
                // Every parameter must have an elasticity for every case at these sets.
                ASSERT_TRUE(elasticity);
                // Six model runs per parameter and case, separate from ComputeSensitivity's own.
                const double reference = RichardsonElasticity(base, p, c);
                EXPECT_NEAR(*elasticity, reference, Tolerance(reference));
            }
        }
    }
}

// The output is proportional to the speed and, but for Case 1, free of the
// length and the pressure ratio: elasticities of exactly 1 and 0.
TEST(Sensitivity, ModelElasticitiesOfKnownValue)
{
    const Sensitivity sensitivity = ComputeSensitivity(kDefaultParameters, kDefaultSensitivityChange);
    for (std::size_t c = 0; c < kConveyingCases.size(); ++c) {
        EXPECT_NEAR(sensitivity.parameters[ParameterIndex(&OperatingParameters::ScrewSpeed)].elasticity[c].value(), 1.0,
                    kElasticityTolerance);
    }
    // From index 1 on the comparison is exact: a Q that ignores a parameter gives a difference of
    // exactly zero, with no rounding left; index 0, Case 1, depends on both.
    for (std::size_t c = 1; c < kConveyingCases.size(); ++c) {
        EXPECT_EQ(sensitivity.parameters[ParameterIndex(&OperatingParameters::LengthToDiameter)].elasticity[c], 0.0);
        EXPECT_EQ(sensitivity.parameters[ParameterIndex(&OperatingParameters::PressureRatio)].elasticity[c], 0.0);
    }
}

// Each side is the model at p(1 - r) and p(1 + r) with its range verdict, bit
// for bit; at p = 0 both sides are the base and the elasticity is 0.
TEST(Sensitivity, SidesAreTheModelAtTheChangedValues)
{
    // Sets where a side leaves the range, faults, is rejected or sits at 0, and one where a change
    // of 0.999 shrinks the low side to a thousandth of its value.
    const SideCase cases[] = {
        {"defaults", kDefaultParameters, 0.1},
        {"low side outside the range", DefaultParametersWith([](OperatingParameters& p) { p.BarrelDiameter = 3.0; }), 0.1},
        {"low side faults", DefaultParametersWith([](OperatingParameters& p) { p.BarrelFrictionCircum = 0.22; }), 0.1},
        {"high side rejected", DefaultParametersWith([](OperatingParameters& p) { p.PressureRatio = 5.3e31; }), 0.1},
        {"zeros", DefaultParametersWith([](OperatingParameters& p) {
             p.FlightWidthAxial = 0.0;
             p.ScrewFriction = 0.0;
         }),
         0.5},
        {"almost all", kDefaultParameters, 0.999},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Sensitivity sensitivity = ComputeSensitivity(c.base, c.change);
        // The change is kept as given.
        EXPECT_EQ(sensitivity.change, c.change);
        for (std::size_t p = 0; p < kParameterCount; ++p) {
            SCOPED_TRACE(kParameters[p].symbol);
            const double value = c.base.*kParameters[p].field;
            const ParameterSensitivity& result = sensitivity.parameters[p];
            // Each side is paired with the value it must hold, computed by the same expression so
            // that equality can be exact.
            for (const auto& [point, expected] :
                 {std::pair{&result.low, value * (1.0 - c.change)}, std::pair{&result.high, value * (1.0 + c.change)}}) {
                OperatingParameters params = c.base;
                params.*kParameters[p].field = expected;
                // A fresh evaluation at that value is the reference for the side's value, ending,
                // range verdict and each case's Q.
                const Evaluation evaluation = EvaluateParameterSet(params);
                EXPECT_EQ(point->value, expected);
                EXPECT_EQ(point->evaluation.ending, evaluation.ending);
                EXPECT_EQ(point->rangeViolation, FirstRangeViolation(params, evaluation));
                for (std::size_t k = 0; k < kConveyingCases.size(); ++k) {
                    const std::optional<double> Q = CaseOutput(*point, k);
                    // CaseOutput has a Q exactly where the case did not fault.
                    EXPECT_EQ(Q.has_value(), !evaluation.cases[k].fault);
                    if (Q) {
                        EXPECT_EQ(*Q, evaluation.cases[k].result.Q);
                    }
                }
            }
            // At 0 both sides equal the base, so Case 1's elasticity and swing are exactly 0.
            if (value == 0.0) {
                EXPECT_EQ(result.elasticity[0], 0.0);
                EXPECT_EQ(Swing(sensitivity, p, 0), 0.0);
            }
        }
    }
}

TEST(Sensitivity, SwingOrderPutsTheLargestFirstAndTakesAFaultedSideAtTheBase)
{
    const OperatingParameters base =
        DefaultParametersWith([](OperatingParameters& p) { p.BarrelFrictionCircum = 0.22; });
    // With f_bc 0.22 the low side leaves Case 1 without an output, as the ASSERT checks.
    const Sensitivity sensitivity = ComputeSensitivity(base, kDefaultSensitivityChange);
    const std::size_t fbc = ParameterIndex(&OperatingParameters::BarrelFrictionCircum);
    ASSERT_FALSE(CaseOutput(sensitivity.parameters[fbc].low, 0));
    // A faulted side counts as the base output, so the swing is only the high side's distance from
    // the base.
    EXPECT_EQ(Swing(sensitivity, fbc, 0), std::abs(CaseOutput(sensitivity.parameters[fbc].high, 0).value() -
                                                    CaseOutput(sensitivity.basePoint, 0).value()));
    for (std::size_t c = 0; c < kConveyingCases.size(); ++c) {
        const auto order = SwingOrder(sensitivity, c);
        auto sorted = order;
        // A sorted copy equal to 0, 1, 2 and so on shows the order lists each parameter once.
        std::sort(sorted.begin(), sorted.end());
        std::array<std::size_t, kParameterCount> every{};
        std::iota(every.begin(), every.end(), std::size_t{0});
        EXPECT_EQ(sorted, every);
        // Swings must not rise along the order, and equal swings keep the lower index first.
        for (std::size_t i = 1; i < order.size(); ++i) {
            const double before = Swing(sensitivity, order[i - 1], c);
            const double after = Swing(sensitivity, order[i], c);
            EXPECT_GE(before, after);
            if (before == after) {
                EXPECT_LT(order[i - 1], order[i]);
            }
        }
    }
    // With the defaults, Case 1 moves most with the diameter and least with the pressure ratio.
    const auto order = SwingOrder(ComputeSensitivity(kDefaultParameters, kDefaultSensitivityChange), 0);
    EXPECT_EQ(kParameters[order.front()].field, &OperatingParameters::BarrelDiameter);
    EXPECT_EQ(kParameters[order.back()].field, &OperatingParameters::PressureRatio);
}

TEST(Sensitivity, ChangeMustKeepTheSign)
{
    // A usable change lies strictly between 0 and 1, so p(1 - r) keeps p's sign; at r = 1 the low
    // side would be 0, and NaN or infinity fail too.
    for (const double usable : {1e-300, 0.1, 0.5, 0.9999999999999999}) {
        EXPECT_TRUE(UsableSensitivityChange(usable)) << usable;
    }
    for (const double unusable : {0.0, -0.1, 1.0, 1.5, std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(UsableSensitivityChange(unusable)) << unusable;
    }
}

} // namespace
} // namespace feedzone
