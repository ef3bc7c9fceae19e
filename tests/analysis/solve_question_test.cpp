// The checks of a solve's question in their order, the target converted from
// kg/h, and the edges of the targets the solver resolves.
#include "analysis/request_checks.h"

#include "analysis/derived_quantities.h"
#include "model/parameter_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace feedzone {
namespace {

// The smallest positive normal double, about 2.2e-308; targets of this magnitude in either sign
// still plan, while -2e-308 and 1e-320, just below it, fault.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSmallestNormal = std::numeric_limits<double>::min();

// Builds a question for parameter 5 over 1 to 500 on a linear scale by default. `target` is passed
// through as given, while `targetMass` is in kg/h and needs `bulkDensity` to become a volumetric
// target.
SolveQuestion Question(std::optional<double> target, std::optional<double> targetMass,
                       std::optional<double> bulkDensity, double from = 1.0, double to = 500.0,
                       bool logarithmic = false)
{
    SolveQuestion question;
    question.request.parameter = 5;
    question.request.from = from;
    question.request.to = to;
    question.request.base = kDefaultParameters;
    question.request.logarithmic = logarithmic;
    question.target = target;
    question.targetMass = targetMass;
    question.bulkDensity = bulkDensity;
    return question;
}

// Several cases break more than one check, and each expects only the earliest fault in the order
// TargetCount, BulkDensity, MassTargetWithoutBulkDensity, EqualEnds, LogarithmicEnds,
// TargetBeyondDoubles, TargetBelowResolution. For example, the first case has no target and equal
// ends 7 and 7, yet it reports TargetCount. A bad bulk density is reported even when the question
// gives a volumetric target that does not use it. A kg/h target faults on overflow or underflow of
// its converted value, not of the kg/h number.
TEST(SolveQuestion, SolveFaultsComeInTheirOrder)
{
    struct Case {
        std::string name;
        SolveQuestion question;
        RequestFault fault;
    };
    const std::vector<Case> cases{
        {"no target, the range bad too", Question(std::nullopt, std::nullopt, std::nullopt, 7.0, 7.0), RequestFault::TargetCount},
        {"both targets", Question(80.0, 150.0, 0.55), RequestFault::TargetCount},
        {"bulk density 0 before the missing one", Question(80.0, std::nullopt, 0.0, 7.0, 7.0), RequestFault::BulkDensity},
        {"negative bulk density", Question(std::nullopt, 150.0, -0.55), RequestFault::BulkDensity},
        {"infinite bulk density", Question(std::nullopt, 150.0, kInfinity), RequestFault::BulkDensity},
        {"bulk density not a number", Question(80.0, std::nullopt, kNaN), RequestFault::BulkDensity},
        {"kg/h without bulk density", Question(std::nullopt, 150.0, std::nullopt, 7.0, 7.0),
         RequestFault::MassTargetWithoutBulkDensity},
        {"equal ends", Question(80.0, std::nullopt, std::nullopt, 7.0, 7.0), RequestFault::EqualEnds},
        {"logarithmic from 0", Question(80.0, std::nullopt, std::nullopt, 0.0, 10.0, true), RequestFault::LogarithmicEnds},
        {"logarithmic below 0", Question(kInfinity, std::nullopt, std::nullopt, -1.0, -0.5, true), RequestFault::LogarithmicEnds},
        {"infinite target", Question(kInfinity, std::nullopt, std::nullopt), RequestFault::TargetBeyondDoubles},
        {"target not a number", Question(kNaN, std::nullopt, std::nullopt), RequestFault::TargetBeyondDoubles},
        {"kg/h beyond the doubles in cm3/s", Question(std::nullopt, 1e308, 0.1), RequestFault::TargetBeyondDoubles},
        {"subnormal target", Question(1e-320, std::nullopt, std::nullopt), RequestFault::TargetBelowResolution},
        {"negative target below the normals", Question(-2e-308, std::nullopt, std::nullopt),
         RequestFault::TargetBelowResolution},
        {"kg/h below the normals in cm3/s", Question(std::nullopt, 1e-300, 1e10), RequestFault::TargetBelowResolution},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto planned = PlanSolve(c.question);
        // ASSERT rather than EXPECT, so that std::get below never runs on a plan.
        ASSERT_TRUE(std::holds_alternative<SolvePlanFault>(planned));
        EXPECT_EQ(std::get<SolvePlanFault>(planned).fault, c.fault);
    }
    // A fault from the target checks also carries the converted target. Here 1e-300 kg/h at bulk
    // density 1e10 is refused, and the fault reports VolumetricOutput(1e-300, 1e10).
    const auto converted = PlanSolve(Question(std::nullopt, 1e-300, 1e10));
    EXPECT_EQ(std::get<SolvePlanFault>(converted).target, VolumetricOutput(1e-300, 1e10));
}

TEST(SolveQuestion, APlanCarriesTheTargetInCubicCentimetresPerSecond)
{
    // From 500 above to 1 is accepted and kept in that order, so the checks do not require the
    // ends to rise.
    const auto mass = PlanSolve(Question(std::nullopt, 150.0, 0.55, 500.0, 1.0, true));
    ASSERT_TRUE(std::holds_alternative<SolvePlan>(mass));
    const SolvePlan& plan = std::get<SolvePlan>(mass);
    EXPECT_EQ(plan.request.target, VolumetricOutput(150.0, 0.55));
    EXPECT_EQ(plan.bulkDensity, 0.55);
    EXPECT_EQ(plan.request.from, 500.0);
    EXPECT_TRUE(plan.request.logarithmic);

    // Zero of either sign and -1e308 pass unchanged, so negative targets are accepted and zero is
    // exempt from the lower bound on magnitude. A volumetric target leaves the plan without a bulk
    // density.
    for (const double target : {0.0, -0.0, kSmallestNormal, -kSmallestNormal, -1e308}) {
        const auto planned = PlanSolve(Question(target, std::nullopt, std::nullopt));
        ASSERT_TRUE(std::holds_alternative<SolvePlan>(planned)) << target;
        EXPECT_EQ(std::get<SolvePlan>(planned).request.target, target);
        EXPECT_FALSE(std::get<SolvePlan>(planned).bulkDensity);
    }
}

} // namespace
} // namespace feedzone
