// The words of stopped runs and of points outside the physical range: the broken
// condition comes first, advice only as the diagnosis checked it, and no number
// that is not one.
#include "messages/explanation.h"

#include "analysis/significant_digits.h"
#include "model/parameter_table.h"
#include "tests/support/default_parameters.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace feedzone {
namespace {

using test::DefaultParametersWith;
using P = OperatingParameters;

// Evaluates the parameters and words how the run stopped. A completed run yields an empty string,
// as the test on completed runs requires.
std::string Explained(const OperatingParameters& params)
{
    return ExplainEnding(EvaluateParameterSet(params), params);
}

// Goes through Diagnose, so the warning and its advice come from the diagnosis of the evaluated
// run, not from the evaluation alone.
std::string Warning(const OperatingParameters& params)
{
    return ExplainRangeViolation(Diagnose(params, EvaluateParameterSet(params)));
}

// One parameter set and the exact text expected for it; an empty expectation means no words at
// all.
struct WordsCase {
    const char* name;
    OperatingParameters params;
    std::string expected;
};

TEST(Explanation, StoppedRunsNameTheBrokenConditionFirst)
{
    // Each text is compared character for character, including the Unicode minus sign,
    // superscripts and Greek letters, so any change to the wording or the rounding of numbers must
    // be made here too. Each case changes the defaults in one place or a few, and the defaults
    // themselves must give an empty text.
    const std::vector<WordsCase> cases{
        {"negative screw speed", DefaultParametersWith([](P& p) { p.ScrewSpeed = -52.0; }),
         "case 1 output is negative (−95.51 cm³/s): outside the physical range (N > 0): the screw speed N is −52; "
         "it must be above 0"},
        {"flight wider than the pitch", DefaultParametersWith([](P& p) { p.FlightWidthAxial = 7.0; }),
         "case 1: the conveying angle has no real solution (B² + 1 − M² < 0): outside the physical range (W_b > 0): "
         "the flight width b is 7; it must be below 6.5, the screw pitch, to leave the channel open at the barrel"},
        {"narrow barrel", DefaultParametersWith([](P& p) { p.BarrelDiameter = 1.5; }),
         "case 1 output is negative (−0.45 cm³/s): outside the physical range (0 < H < D/2): the channel height H is "
         "1.4; it must be below 0.75, half the barrel diameter, or the barrel diameter D (1.5) above 2.8, to leave "
         "the screw a root"},
        {"half the diameter deep", DefaultParametersWith([](P& p) { p.ChannelHeight = 3.25; }),
         "channel geometry: the root helix angle θ_s = arctan(S / (π·(D − 2H))) divides by zero: outside the "
         "physical range (0 < H < D/2): the channel height H is 3.25; it must be below 3.25, half the barrel "
         "diameter, or the barrel diameter D (6.5) above 6.5, to leave the screw a root"},
        {"negative barrel diameter", DefaultParametersWith([](P& p) { p.BarrelDiameter = -1.0; }),
         "case 1: the conveying angle has no real solution (B² + 1 − M² < 0): outside the physical range (D > 0): "
         "the barrel diameter D is −1; it must be above 0"},
        {"a flight that closes the root", DefaultParametersWith([](P& p) { p.FlightWidthAxial = 6.0; }),
         "case 1: the conveying angle has no real solution (B² + 1 − M² < 0): outside the physical range (W_s > 0): "
         "the flight width b is 6; it must be below 5.95, or the channel height H (1.4) below 1.33, to leave the "
         "channel open at the root"},
        {"flights that lock the plug", DefaultParametersWith([](P& p) { p.ScrewFriction = 3.0; }),
         "case 1: the conveying angle has no real solution (B² + 1 − M² < 0): outside the physical range "
         "(cos theta_m - f_s sin theta_m > 0): the screw friction f_s is 3; it must be below 2.46, 1/tan θ_m, or "
         "the flights lock the plug"},
        {"a zone without length", DefaultParametersWith([](P& p) { p.LengthToDiameter = 0.0; }),
         "case 1: the pressure term's factor c of ln(PR) divides by zero: outside the physical range (LD > 0): the "
         "L/D is 0; it must be above 0; with an L/D of at least 0.757 the run completes inside the physical range"},
        {"a falling pressure in a short zone", DefaultParametersWith([](P& p) {
             // A short zone with a pressure ratio below 1: the text names the ratio's rule and
             // then advises a ratio range at which the run completes.
             p.LengthToDiameter = 0.1;
             p.PressureRatio = 0.1;
         }),
         "case 1: the conveying angle has no real solution (B² + 1 − M² < 0): outside the physical range (PR >= 1): "
         "the pressure ratio PR is 0.1; it must be at least 1; with a pressure ratio from 1 to 2.49 the run "
         "completes inside the physical range"},
        {"a short zone", DefaultParametersWith([](P& p) { p.LengthToDiameter = 0.74; }),
         "case 1 output is negative (−71.57 cm³/s): outside the physical range (0 < phi_1 < 90 deg): the pressure "
         "ratio 1000 is more than this zone builds at L/D 0.74; with a pressure ratio from 1 to 863 or an L/D of at "
         "least 0.757 the run completes inside the physical range"},
        {"friction holds the plug", DefaultParametersWith([](P& p) { p.ScrewFriction = 2.0; }),
         "case 1: the conveying angle has no real solution (B² + 1 − M² < 0): outside the physical range "
         "(0 < phi_1 < 90 deg): the flight and root friction hold the plug even without a pressure rise (M_4 ≥ 1); "
         "less screw friction f_s or more circumferential barrel friction f_bc lowers them"},
        {"nothing holds the plug", DefaultParametersWith([](P& p) {
             // All three sources of hold are removed: no screw friction, no axial barrel friction,
             // and a pressure ratio of 1, whose logarithm is 0, so there is no pressure term.
             p.ScrewFriction = 0.0;
             p.BarrelFrictionAxial = 0.0;
             p.PressureRatio = 1.0;
         }),
         "case 1: the conveying angle φ is ±90° (its cosine Y is zero): outside the physical range "
         "(0 < phi_1 < 90 deg): nothing holds the plug back (M = 0 and B = 0: no screw friction f_s, no axial "
         "barrel friction f_ba, no pressure term), so its conveying angle would be 90°"},
        {"flights exactly at the locking angle",
         DefaultParametersWith([](P& p) { p.ScrewFriction = 2.4649419282012222; }),
         "channel geometry: the geometry factor K divides by zero: outside the physical range "
         "(cos theta_m - f_s sin theta_m > 0)"},
        {"numbers beyond the double range", DefaultParametersWith([](P& p) {
             // All three sizes are scaled up together, so the text must report numbers leaving the
             // double range instead of a broken geometry condition.
             p.BarrelDiameter = 1e300;
             p.ChannelHeight = 1e299;
             p.ScrewPitch = 1e300;
         }),
         "case 1: the pressure term's factor c of ln(PR) overflows the double range: outside the physical range "
         "(0 < phi_1 < 90 deg): the numbers leave the double range; parameters of a more usual size keep them "
         "within it"},
        {"two numbers that are none", DefaultParametersWith([](P& p) {
             // Two parameters that are not finite must both be named, in the order given, within
             // one sentence.
             p.BarrelDiameter = std::numeric_limits<double>::infinity();
             p.ScrewFriction = std::numeric_limits<double>::quiet_NaN();
         }),
         "channel geometry: a parameter is not a finite number: outside the physical range (parameters finite): the "
         "barrel diameter D and the screw friction f_s are not finite numbers"},
        {"a pitch too small for a helix angle", DefaultParametersWith([](P& p) { p.ScrewPitch = 5e-324; }),
         "channel geometry: the down-channel length Z_b = S·L/D / sin θ_b divides by zero: outside the physical "
         "range (0 < phi_1 < 90 deg)"},
        {"defaults", kDefaultParameters, ""},
    };
    // SCOPED_TRACE names the case, so a mismatch shows which parameter set produced the wrong
    // text.
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Explained(c.params), c.expected);
    }
}

TEST(Explanation, CompletedRunsOutsideTheRangeAreWarnedOfWithWhatToChange)
{
    // These runs complete, so only the warning has words; the "inside" case checks that the
    // defaults get no warning.
    const std::vector<WordsCase> cases{
        {"no root", DefaultParametersWith([](P& p) { p.ChannelHeight = 4.0; }),
         "outside the physical range (0 < H < D/2): the channel height H is 4; it must be below 3.25, half the barrel "
         "diameter, or the barrel diameter D (6.5) above 8, to leave the screw a root"},
        {"case 1 at a negative angle", DefaultParametersWith([](P& p) { p.ScrewFriction = 0.685; }),
         "outside the physical range (0 < phi_1 < 90 deg): the pressure ratio 1000 is more than this zone builds at "
         "L/D 8; with a pressure ratio from 1 to 2.78 or an L/D of at least 54.1 the run completes inside the "
         "physical range"},
        {"a channel without depth", DefaultParametersWith([](P& p) { p.ChannelHeight = 0.0; }),
         "outside the physical range (0 < H < D/2): the channel height H is 0; it must be above 0"},
        {"inside", kDefaultParameters, ""},
    };
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Warning(c.params), c.expected);
        // A completed run gets no stop explanation even when it lies outside the physical range.
        EXPECT_EQ(Explained(c.params), "") << "the run completed";
    }
}

// Over a grid of every kind of ending, the words hold numbers only: no "nan",
// no "inf", and each advice comes from the diagnosis.
TEST(Explanation, NoNumberThatIsNone)
{
    // 7 × 6 × 5 = 210 parameter sets, each worded twice, so 420 texts are searched.
    const std::array<double, 7> pressureRatios{-1.0, 0.0, 0.01, 0.1, 1.0, 1000.0, 1e300};
    const std::array<double, 6> lengths{-1.0, 0.0, 0.1, 0.74, 8.0, 1e300};
    const std::array<double, 5> screwFrictions{0.0, 0.25, 0.685, 2.0, 3.0};
    int explained = 0;
    for (const double pr : pressureRatios) {
        for (const double ld : lengths) {
            for (const double fs : screwFrictions) {
                const OperatingParameters params = DefaultParametersWith([&](P& p) {
                    p.PressureRatio = pr;
                    p.LengthToDiameter = ld;
                    p.ScrewFriction = fs;
                });
                for (const std::string& words : {Explained(params), Warning(params)}) {
                    SCOPED_TRACE(words);
                    explained += words.empty() ? 0 : 1;
                    // The search is for a substring, so any word containing "nan" or "inf" would
                    // fail as well; the wording must avoid such words.
                    EXPECT_EQ(words.find("nan"), std::string::npos);
                    EXPECT_EQ(words.find("inf"), std::string::npos);
                }
            }
        }
    }
    // At least one non-empty text is required, so the search above cannot pass only because every
    // text was empty.
    EXPECT_GT(explained, 0);
}

// What the analysis rounded is shown as it is: 999 for a limit just below a
// thousand, 1000 for a thousand, not "990" or "1e+03".
TEST(Explanation, AdviceShowsTheRoundedValueAsAShortDecimal)
{
    // Starts from a real diagnosis and overrides only the cause and the limits, so only the
    // wording of the rounded advice is under test.
    Diagnosis diagnosis = Diagnose(kDefaultParameters, EvaluateParameterSet(kDefaultParameters));
    diagnosis.violation = RangeViolation{RangeCondition::ConveyingAngle};
    diagnosis.cause = DiagnosisCause::PressureBeyondReach;
    // The same value rounds down for the highest pressure ratio and up for the shortest length;
    // the expected text shows these as 999 and 1000.
    diagnosis.highestPressureRatio = RoundDownToSignificantDigits(999.9999999999998, kAdviceDigits);
    diagnosis.shortestLength = RoundUpToSignificantDigits(999.9999999999998, kAdviceDigits);
    EXPECT_EQ(ExplainRangeViolation(diagnosis),
              "outside the physical range (0 < phi_1 < 90 deg): the pressure ratio 1000 is more than this zone builds "
              "at L/D 8; with a pressure ratio from 1 to 999 or an L/D of at least 1000 the run completes inside the "
              "physical range");
}

TEST(Explanation, RejectedTextStaysOnOneLine)
{
    // Unsafe input text is quoted with its control characters escaped: the newline in "6\n5"
    // appears as a backslash and an n, which keeps the message on one line.
    EXPECT_EQ(NotADecimalNumber("1,4x", '.'), "'1,4x' is not a decimal number with '.' as decimal separator");
    EXPECT_EQ(NotADecimalNumber("6\n5", ','), "'6\\n5' is not a decimal number with ',' as decimal separator");
}

} // namespace
} // namespace feedzone
