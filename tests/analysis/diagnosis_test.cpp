// The diagnosis of a parameter set against the model itself: the cause, the
// broken condition, the implicated parameters and the bounds of each kind of
// ending, and advice that holds where it is given and fails one step beyond.
#include "analysis/diagnosis.h"

#include "model/parameter_table.h"
#include "run/evaluation.h"
#include "tests/analysis/range_violation_printer.h"
#include "tests/support/default_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace feedzone {

// Runs each parameter set through EvaluateParameterSet and then Diagnose, and checks the results
// against a table. The checks cover the cause, the first broken range condition, the mask of
// implicated parameters, the bounds, and the pressure-ratio and length advice. Helpers turn
// parameter symbols into indices, masks and bounds by searching kParameters, so table rows can be
// written in symbols. A second test checks that a diagnosis keeps the evaluation's ending and its
// case 1 output. A third re-evaluates every piece of advice: each must complete inside the range,
// and a value one rounding step beyond it must not. PrintTo lets gtest show failing bounds as
// readable inequalities.
void PrintTo(const ParameterBound& bound, std::ostream* out)
{
    // The table is indexed by the side's integer value, so it must list the sides in the order
    // BoundSide declares them.
    constexpr const char* kSides[] = {" > ", " >= ", " < "};
    *out << kParameters[bound.parameter].symbol << kSides[static_cast<int>(bound.side)] << bound.value;
}

namespace {

using test::DefaultParametersWith;
using P = OperatingParameters;

std::size_t IndexOf(std::string_view symbol)
{
    // Precondition: the symbol is one of kParameters. The scan has no end bound and stops only on
    // a match, returning the first matching index.
    std::size_t index = 0;
    while (kParameters[index].symbol != symbol) {
        ++index;
    }
    return index;
}

ParameterMask MaskOf(const std::vector<std::string_view>& symbols)
{
    // Starts empty, so a row with no implicated symbols expects an empty mask. A symbol listed
    // twice sets the same bit once.
    ParameterMask mask;
    for (const std::string_view symbol : symbols) {
        mask.set(IndexOf(symbol));
    }
    return mask;
}

ParameterBound Bound(std::string_view symbol, BoundSide side, double value)
{
    // The symbol becomes an index here too, so the compared bound holds the table position, not
    // the text.
    return {IndexOf(symbol), side, value};
}

RangeViolation Broken(RangeCondition condition)
{
    // Names only the condition. Violations of the conveying angle also carry a conveying case, as
    // kCase1Angle does.
    return RangeViolation{condition};
}

// The violation expected by every row whose run passes all earlier conditions and fails at case
// 1's conveying angle.
const RangeViolation kCase1Angle{RangeCondition::ConveyingAngle, ConveyingCase::FullFrictionWithPressureRise};

Diagnosis DiagnoseParameters(const OperatingParameters& params)
{
    // Pairs the parameters with their own fresh evaluation, which every table row needs.
    return Diagnose(params, EvaluateParameterSet(params));
}

// One table row: a parameter set and everything Diagnose is expected to report for it. implicated
// is a list of symbols turned into a mask by MaskOf. Empty optionals and vectors mean no
// violation, no bound or no advice is expected.
struct DiagnosisCase {
    const char* name;
    OperatingParameters params;
    DiagnosisCause cause;
    std::optional<RangeViolation> violation;
    std::vector<std::string_view> implicated;
    std::vector<ParameterBound> bounds;
    // The advice fields are compared with EXPECT_EQ, so they hold the exact rounded figures
    // Diagnose gives, such as 863.0 or 0.757.
    std::optional<double> highestPressureRatio;
    std::optional<double> shortestLength;
};

// Rows are grouped by how the diagnosis ends. First come plain range conditions, then conditions
// with length or pressure advice, then runs that fail at case 1's angle, each with its own cause.
const DiagnosisCase kDiagnosisCases[] = {
    {"defaults", kDefaultParameters, DiagnosisCause::None, std::nullopt, {}, {}, std::nullopt, std::nullopt},

    // The broken condition is the cause, whatever the run says: no pressure or
    // length advice for a point whose geometry or speed is out of range.
    {"negative screw speed, case 1 negative", DefaultParametersWith([](P& p) { p.ScrewSpeed = -52.0; }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::PositiveSpeed), {"N"},
     {Bound("N", BoundSide::Above, 0.0)}, std::nullopt, std::nullopt},
    {"flight wider than the pitch, a fault at the angle",
     DefaultParametersWith([](P& p) { p.FlightWidthAxial = 7.0; }), DiagnosisCause::RangeCondition,
     Broken(RangeCondition::BarrelChannelWidth), {"b", "S"}, {Bound("b", BoundSide::Below, 6.5)}, std::nullopt,
     std::nullopt},
    {"flight wider than the pitch, case 1 negative", DefaultParametersWith([](P& p) {
         // With the pitch at 2.911, the expected bound becomes b < 2.911, against b < 6.5 in the
         // row before. The bound on the flight width therefore follows the pitch rather than a
         // fixed value.
         p.ScrewPitch = 2.911;
         p.FlightWidthAxial = 5.345;
         p.BarrelFrictionCircum = 1.183;
     }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::BarrelChannelWidth), {"b", "S"},
     {Bound("b", BoundSide::Below, 2.911)}, std::nullopt, std::nullopt},
    {"narrow barrel: no root", DefaultParametersWith([](P& p) { p.BarrelDiameter = 1.5; }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::ChannelHeight), {"H", "D"},
     {Bound("H", BoundSide::Below, 0.75), Bound("D", BoundSide::Above, 2.8)}, std::nullopt, std::nullopt},
    {"deep channel: no root", DefaultParametersWith([](P& p) { p.ChannelHeight = 7.0; }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::ChannelHeight), {"H", "D"},
     {Bound("H", BoundSide::Below, 3.25), Bound("D", BoundSide::Above, 14.0)}, std::nullopt, std::nullopt},
    {"deep channel, the run completes", DefaultParametersWith([](P& p) { p.ChannelHeight = 4.0; }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::ChannelHeight), {"H", "D"},
     {Bound("H", BoundSide::Below, 3.25), Bound("D", BoundSide::Above, 8.0)}, std::nullopt, std::nullopt},
    {"channel without depth", DefaultParametersWith([](P& p) { p.ChannelHeight = 0.0; }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::ChannelHeight), {"H"},
     {Bound("H", BoundSide::Above, 0.0)}, std::nullopt, std::nullopt},
    {"negative barrel diameter", DefaultParametersWith([](P& p) { p.BarrelDiameter = -1.0; }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::PositiveDiameter), {"D"},
     {Bound("D", BoundSide::Above, 0.0)}, std::nullopt, std::nullopt},
    {"no barrel friction", DefaultParametersWith([](P& p) { p.BarrelFrictionCircum = 0.0; }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::BarrelFrictionCircum), {"f_bc"},
     {Bound("f_bc", BoundSide::Above, 0.0)}, std::nullopt, std::nullopt},
    {"flight closes the root", DefaultParametersWith([](P& p) { p.FlightWidthAxial = 6.0; }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::RootChannelWidth), {"b", "S", "D", "H"},
     {Bound("b", BoundSide::Below, 5.95), Bound("H", BoundSide::Below, 1.33)}, std::nullopt, std::nullopt},
    {"channel so deep the root helix closes it", DefaultParametersWith([](P& p) { p.ChannelHeight = 3.24; }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::RootChannelWidth), {"b", "S", "D", "H"},
     {Bound("b", BoundSide::Below, 0.0659), Bound("H", BoundSide::Below, 3.15)}, std::nullopt, std::nullopt},
    {"flights lock the plug", DefaultParametersWith([](P& p) { p.ScrewFriction = 3.0; }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::GeometryFactorDenominator), {"f_s", "S", "D", "H"},
     {Bound("f_s", BoundSide::Below, 2.46)}, std::nullopt, std::nullopt},
    {"flights exactly at the locking angle: K divides by zero",
     DefaultParametersWith([](P& p) { p.ScrewFriction = 2.4649419282012222; }), DiagnosisCause::RangeCondition,
     Broken(RangeCondition::GeometryFactorDenominator), {"f_s", "S", "D", "H"}, {}, std::nullopt, std::nullopt},
    {"not a number", DefaultParametersWith([](P& p) { p.ScrewFriction = std::numeric_limits<double>::quiet_NaN(); }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::FiniteParameters), {"f_s"}, {}, std::nullopt,
     std::nullopt},

    // Conditions whose remedy is a length or a pressure ratio, checked there.
    {"zone without length", DefaultParametersWith([](P& p) { p.LengthToDiameter = 0.0; }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::PositiveLength), {"LD"},
     {Bound("LD", BoundSide::Above, 0.0)}, std::nullopt, 0.757},
    {"zone without length and a flight that closes the channel: the length alone does not help",
     DefaultParametersWith([](P& p) {
         // A flight of 7.0 already breaks the barrel channel width in an earlier row. The length
         // condition is still the one reported, but no shortest length is advised, because no
         // length alone would make this point complete.
         p.LengthToDiameter = 0.0;
         p.FlightWidthAxial = 7.0;
     }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::PositiveLength), {"LD"},
     {Bound("LD", BoundSide::Above, 0.0)}, std::nullopt, std::nullopt},
    {"falling pressure in a short zone", DefaultParametersWith([](P& p) {
         // Both length and pressure ratio are small here. The reported condition is the pressure
         // rise, and the only advice is a highest pressure ratio of 2.49.
         p.LengthToDiameter = 0.1;
         p.PressureRatio = 0.1;
     }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::PressureRise), {"PR"},
     {Bound("PR", BoundSide::AtLeast, 1.0)}, 2.49, std::nullopt},
    {"negative pressure ratio", DefaultParametersWith([](P& p) { p.PressureRatio = -1.0; }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::PressureRise), {"PR"},
     {Bound("PR", BoundSide::AtLeast, 1.0)}, 5.51e31, std::nullopt},
    {"falling pressure where friction holds the plug: no pressure ratio helps", DefaultParametersWith([](P& p) {
         // Screw friction of 2.0 is the value whose own row ends with friction holding the plug.
         // With the ratio below 1 as well, no pressure ratio is advised.
         p.PressureRatio = 0.1;
         p.ScrewFriction = 2.0;
     }),
     DiagnosisCause::RangeCondition, Broken(RangeCondition::PressureRise), {"PR"},
     {Bound("PR", BoundSide::AtLeast, 1.0)}, std::nullopt, std::nullopt},

    // Case 1's angle, every condition before it held.
    {"short zone, case 1 negative", DefaultParametersWith([](P& p) { p.LengthToDiameter = 0.74; }),
     DiagnosisCause::PressureBeyondReach, kCase1Angle, {"PR", "LD"}, {}, 863.0, 0.757},
    {"shorter zone, a fault at the angle", DefaultParametersWith([](P& p) { p.LengthToDiameter = 0.70; }),
     DiagnosisCause::PressureBeyondReach, kCase1Angle, {"PR", "LD"}, {}, 598.0, 0.757},
    {"screw friction 0.685: case 1 completes at a negative angle",
     DefaultParametersWith([](P& p) { p.ScrewFriction = 0.685; }), DiagnosisCause::PressureBeyondReach,
     kCase1Angle, {"PR", "LD"}, {}, 2.78, 54.1},
    {"friction holds the plug without pressure", DefaultParametersWith([](P& p) { p.ScrewFriction = 2.0; }),
     DiagnosisCause::FrictionHoldsPlug, kCase1Angle, {"f_s", "f_bc"}, {}, std::nullopt, std::nullopt},
    {"nothing holds the plug", DefaultParametersWith([](P& p) {
         // Both frictions are zero and the ratio is exactly 1. The cause is Frictionless at case
         // 1's angle, with PR implicated beside f_s and f_ba. The next row leaves the ratio alone:
         // its violation then names the no-flight-friction case, and PR is not implicated.
         p.ScrewFriction = 0.0;
         p.BarrelFrictionAxial = 0.0;
         p.PressureRatio = 1.0;
     }),
     DiagnosisCause::Frictionless, kCase1Angle, {"f_s", "f_ba", "PR"}, {}, std::nullopt, std::nullopt},
    {"nothing holds the plug of case 2, which has no pressure term", DefaultParametersWith([](P& p) {
         p.ScrewFriction = 0.0;
         p.BarrelFrictionAxial = 0.0;
     }),
     DiagnosisCause::Frictionless, RangeViolation{RangeCondition::ConveyingAngle, ConveyingCase::NoFlightFriction},
     {"f_s", "f_ba"}, {}, std::nullopt, std::nullopt},
    {"numbers beyond the double range", DefaultParametersWith([](P& p) {
         // Magnitudes near the top of the double range. The expected cause is Overflow, with
         // nothing implicated and no advice.
         p.BarrelDiameter = 1e300;
         p.ChannelHeight = 1e299;
         p.ScrewPitch = 1e300;
     }),
     DiagnosisCause::Overflow, kCase1Angle, {}, {}, std::nullopt, std::nullopt},
    // S / (pi D) underflows to 0: a pitch above 0, yet sin theta_b is 0.
    {"a pitch too small for a helix angle", DefaultParametersWith([](P& p) { p.ScrewPitch = 5e-324; }),
     DiagnosisCause::UnexplainedFault, kCase1Angle, {}, {}, std::nullopt, std::nullopt},
};

TEST(Diagnosis, CauseConditionParametersBoundsAndAdviceOfEachEnding)
{
    // SCOPED_TRACE adds the row's name to any failure. The checks use EXPECT, so all six fields
    // are reported even after one fails.
    for (const DiagnosisCase& c : kDiagnosisCases) {
        SCOPED_TRACE(c.name);
        const Diagnosis diagnosis = DiagnoseParameters(c.params);
        EXPECT_EQ(diagnosis.cause, c.cause);
        EXPECT_EQ(diagnosis.violation, c.violation);
        // Masks are compared, so the order of symbols within a row does not matter.
        EXPECT_EQ(diagnosis.implicated, MaskOf(c.implicated));
        EXPECT_EQ(diagnosis.bounds, c.bounds);
        EXPECT_EQ(diagnosis.highestPressureRatio, c.highestPressureRatio);
        EXPECT_EQ(diagnosis.shortestLength, c.shortestLength);
    }
}

TEST(Diagnosis, KeepsWhatHappenedAndWhere)
{
    // LD of 0.74 matches the table's "short zone, case 1 negative" row. The diagnosis must keep
    // its case 1 output, about -71.57 within 0.005.
    const OperatingParameters negative = DefaultParametersWith([](P& p) { p.LengthToDiameter = 0.74; });
    const Evaluation evaluation = EvaluateParameterSet(negative);
    const Diagnosis diagnosis = Diagnose(negative, evaluation);
    EXPECT_EQ(diagnosis.ending, evaluation.ending);
    ASSERT_TRUE(diagnosis.case1Output);
    EXPECT_NEAR(*diagnosis.case1Output, -71.57, 0.005);

    // A height of 3.25 sits exactly at the H < 3.25 bound of the deep-channel rows. There the run
    // faults with a division by zero at the root helix angle during the geometry stage, and leaves
    // no case 1 output.
    const Diagnosis fault = DiagnoseParameters(DefaultParametersWith([](P& p) { p.ChannelHeight = 3.25; }));
    EXPECT_EQ(fault.ending, (ModelEnding{ModelEndingKind::Fault, ArithmeticFaultKind::DivisionByZero, kGeometryStage,
                                         FaultSite::RootHelixAngle}));
    EXPECT_FALSE(fault.case1Output);
}

// An advised value completes inside the range; the next value of as many
// digits beyond it does not: the advice is the limit, rounded to its safe side.
TEST(Diagnosis, AdviceHoldsWhereGivenAndFailsOneStepBeyond)
{
    // A point passes only if the run ends Ok and no range condition is broken.
    const auto completesInsideRange = [](OperatingParameters params) {
        const Evaluation evaluation = EvaluateParameterSet(params);
        return evaluation.ending.kind == ModelEndingKind::Ok && !FirstRangeViolation(params, evaluation);
    };
    int advised = 0;
    for (const DiagnosisCase& c : kDiagnosisCases) {
        SCOPED_TRACE(c.name);
        const Diagnosis diagnosis = DiagnoseParameters(c.params);
        if (diagnosis.highestPressureRatio) {
            ++advised;
            OperatingParameters params = c.params;
            params.PressureRatio = *diagnosis.highestPressureRatio;
            EXPECT_TRUE(completesInsideRange(params));
            // One unit in the last of kAdviceDigits significant digits. For example, with three
            // digits, 2.49 has a log10 that floors to 0, so the step is 10^-2 and 2.50 is tried
            // next.
            const double step = std::pow(10.0, std::floor(std::log10(params.PressureRatio)) - (kAdviceDigits - 1));
            // Pressure advice is an upper limit, so this step goes up. Length advice below is a
            // lower limit, so its step goes down.
            params.PressureRatio += step;
            EXPECT_FALSE(completesInsideRange(params)) << params.PressureRatio;
        }
        if (diagnosis.shortestLength) {
            ++advised;
            OperatingParameters params = c.params;
            params.LengthToDiameter = *diagnosis.shortestLength;
            EXPECT_TRUE(completesInsideRange(params));
            const double step =
                std::pow(10.0, std::floor(std::log10(params.LengthToDiameter)) - (kAdviceDigits - 1));
            params.LengthToDiameter -= step;
            EXPECT_FALSE(completesInsideRange(params)) << params.LengthToDiameter;
        }
    }
    // Keeps the loop from passing vacuously if no row received any advice.
    EXPECT_GT(advised, 0);
}

} // namespace
} // namespace feedzone
