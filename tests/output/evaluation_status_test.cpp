/*
 * Checks what EvaluateParameterSet returns for the four conveying cases and for the run as a
 * whole, and the status texts that CaseStatusText and RunStatusText make from it. Each case holds
 * either a result with Q and phi or a fault, and the ending holds a kind, an arithmetic fault kind
 * and a place, where 0 is the geometry and 1 to 4 are the cases. Each test starts from the default
 * parameters and changes one or two fields through DefaultParametersWith, then checks which cases
 * compute and which step the ending names.
 */
#include "output/result_columns.h"
#include "run/evaluation.h"

#include "tests/support/default_parameters.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace feedzone {
namespace {

using test::DefaultParameters;
using test::DefaultParametersWith;

// The default Q and phi of cases 1 to 4, given to six decimals, so the tests compare within 1e-6.
constexpr std::array<double, 4> kDefaultOutputs{95.514416, 102.147429, 100.059432, 97.919116};
constexpr std::array<double, 4> kDefaultAnglesRad{1.039842, 1.238522, 1.175017, 1.110652};

// Indices 1 to 3 are cases 2 to 4; the trace prints the case number. Changing a parameter that
// only affects case 1 must leave these three at their default values.
void ExpectDefaultCasesTwoToFour(const Evaluation& outcome)
{
    for (std::size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_FALSE(outcome.cases[i].fault);
        EXPECT_NEAR(outcome.cases[i].result.Q, kDefaultOutputs[i], 1e-6);
    }
}

TEST(EvaluationStatus, DefaultsComputeAllFourCasesAndEndOk)
{
    const Evaluation outcome = EvaluateParameterSet(DefaultParameters());
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_FALSE(outcome.cases[i].fault);
        EXPECT_NEAR(outcome.cases[i].result.Q, kDefaultOutputs[i], 1e-6);
        EXPECT_NEAR(outcome.cases[i].result.phi, kDefaultAnglesRad[i], 1e-6);
        EXPECT_EQ(CaseStatusText(outcome.cases[i]), "ok");
    }
    EXPECT_EQ(outcome.ending.kind, ModelEndingKind::Ok);
    EXPECT_EQ(RunStatusText(outcome.ending), "ok");
}

TEST(EvaluationStatus, NegativeCase1RejectsTheRunButKeepsItsValueAndTheOtherCases)
{
    // At L/D 0.74 case 1 computes to Q near -71.57: the value is kept, cases 2 to 4 stay as they
    // are, and the run ends as Case1Negative.
    const Evaluation outcome = EvaluateParameterSet(DefaultParametersWith([](auto& p) { p.LengthToDiameter = 0.74; }));
    ASSERT_FALSE(outcome.cases[0].fault);
    EXPECT_NEAR(outcome.cases[0].result.Q, -71.57, 0.005);
    ExpectDefaultCasesTwoToFour(outcome);
    EXPECT_EQ(outcome.ending.kind, ModelEndingKind::Case1Negative);
    EXPECT_EQ(RunStatusText(outcome.ending), "case 1 negative");
}

TEST(EvaluationStatus, FaultInCase1LeavesCasesTwoToFour)
{
    // At L/D 0.70 case 1 faults with an invalid operation, yet cases 2 to 4 still compute; the run
    // status names case 1 as the place.
    const Evaluation outcome = EvaluateParameterSet(DefaultParametersWith([](auto& p) { p.LengthToDiameter = 0.70; }));
    ASSERT_TRUE(outcome.cases[0].fault);
    EXPECT_EQ(CaseStatusText(outcome.cases[0]), "invalid operation");
    ExpectDefaultCasesTwoToFour(outcome);
    EXPECT_EQ(RunStatusText(outcome.ending), "invalid operation in case 1");
}

TEST(EvaluationStatus, EndingFollowsTheWindowsOrderOfSteps)
{
    struct Case {
        const char* name;
        OperatingParameters params;
        std::array<const char*, 4> caseStatus;
        const char* runStatus;
    };
    // D = 0 faults in the geometry, so every case faults and the ending names the geometry. PR = 0
    // faults in case 1 only. PR 0.001 with screw friction 0.73 gives a good case 1 and a fault in
    // case 4, which ends the run. With friction 0.74, case 1 is negative and case 4 faults, and
    // the ending reports the negative case 1 instead of the fault. f_bc = 0 faults all four cases,
    // and the ending names case 1, the first of them.
    const std::vector<Case> cases{
        {"D = 0 faults in the geometry",
         DefaultParametersWith([](auto& p) { p.BarrelDiameter = 0.0; }),
         {"division by zero", "division by zero", "division by zero", "division by zero"},
         "division by zero in geometry"},
        {"PR = 0 faults in the pressure term only",
         DefaultParametersWith([](auto& p) { p.PressureRatio = 0.0; }),
         {"division by zero", "ok", "ok", "ok"},
         "division by zero in case 1"},
        {"a fault in case 4 after a good case 1 ends the run there",
         DefaultParametersWith([](auto& p) {
             p.PressureRatio = 0.001;
             p.ScrewFriction = 0.73;
         }),
         {"ok", "ok", "ok", "invalid operation"},
         "invalid operation in case 4"},
        {"a negative case 1 ends the run before a later fault",
         DefaultParametersWith([](auto& p) {
             p.PressureRatio = 0.001;
             p.ScrewFriction = 0.74;
         }),
         {"ok", "ok", "ok", "invalid operation"},
         "case 1 negative"},
        {"f_bc = 0 divides every term by zero",
         DefaultParametersWith([](auto& p) { p.BarrelFrictionCircum = 0.0; }),
         {"division by zero", "division by zero", "division by zero", "division by zero"},
         "division by zero in case 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Evaluation outcome = EvaluateParameterSet(c.params);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(CaseStatusText(outcome.cases[i]), c.caseStatus[i]) << "case " << i + 1;
        }
        EXPECT_EQ(RunStatusText(outcome.ending), c.runStatus);
    }
}

TEST(EvaluationStatus, RunStatusNamesKindAndPlace)
{
    // The place number turns into the text "in case 3"; place 0 turns into "in geometry".
    EXPECT_EQ(RunStatusText({ModelEndingKind::Fault, ArithmeticFaultKind::Overflow, 3}), "overflow in case 3");
    EXPECT_EQ(RunStatusText({ModelEndingKind::Fault, ArithmeticFaultKind::InvalidOperation, 0}),
              "invalid operation in geometry");
}

} // namespace
} // namespace feedzone
