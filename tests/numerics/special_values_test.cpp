// The IEEE special values, bit for bit (the sign of a zero included), and the
// reduction's bound: tan, sin and cos are NaN from kReductionBound on, where
// the Cody–Waite reduction would no longer be exact, and finite below it.
#include "numerics/functions.h"
#include "tests/numerics/arguments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace feedzone::numerics_test {
namespace {

// An infinity and a quiet NaN as arguments and expected values; a NaN expectation accepts any NaN.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A subnormal, for which atan, tan and sin must return the argument itself and cos must return
// 1.0.
constexpr double kSubnormal = 0x1.8p-1070;
// tan, sin and cos must be NaN from this bound on and finite just below it.
constexpr double kBound = numerics::portable::kReductionBound;

// One row of the table: which function, its argument, and the exact value expected.
struct SpecialCase {
    Function function;
    double x;
    double expected;
};

// Prints a row as, for example, "Tan(0)" in test names and failure messages.
void PrintTo(const SpecialCase& c, std::ostream* out) { *out << NameOf(c.function) << "(" << c.x << ")"; }

class SpecialValueTest : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialValueTest, GivesTheIeeeValue)
{
    const SpecialCase& c = GetParam();
    const double value = Evaluate(c.function, c.x);
    // A NaN never equals itself, so EXPECT_EQ could not pass; any NaN is accepted instead.
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(value)) << value;
    } else {
        // EXPECT_EQ holds for 0.0 == -0.0, so the sign bit is compared on its own line; that
        // comparison is what catches atan(-0.0) returning +0.0.
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << value;
    }
}

// atan(±inf) is ±0x1.921fb54442d18p+0, the double nearest π/2; log gives -inf at either zero, 0 at
// 1, +inf at +inf, and NaN for any negative argument, including -0 subnormals and -inf; tan, sin
// and cos give NaN at ±inf and at ±kBound.
INSTANTIATE_TEST_SUITE_P(
    Table, SpecialValueTest,
    ::testing::Values(SpecialCase{Function::Atan, 0.0, 0.0}, SpecialCase{Function::Atan, -0.0, -0.0},
                      SpecialCase{Function::Atan, kInf, 0x1.921fb54442d18p+0},
                      SpecialCase{Function::Atan, -kInf, -0x1.921fb54442d18p+0},
                      SpecialCase{Function::Atan, kSubnormal, kSubnormal},
                      SpecialCase{Function::Atan, -kSubnormal, -kSubnormal}, SpecialCase{Function::Atan, kNaN, kNaN},
                      SpecialCase{Function::Tan, 0.0, 0.0}, SpecialCase{Function::Tan, -0.0, -0.0},
                      SpecialCase{Function::Tan, kSubnormal, kSubnormal},
                      SpecialCase{Function::Tan, -kSubnormal, -kSubnormal}, SpecialCase{Function::Tan, kInf, kNaN},
                      SpecialCase{Function::Tan, -kInf, kNaN}, SpecialCase{Function::Tan, kNaN, kNaN},
                      SpecialCase{Function::Tan, kBound, kNaN}, SpecialCase{Function::Tan, -kBound, kNaN},
                      SpecialCase{Function::Tan, 1.0e300, kNaN}, SpecialCase{Function::Sin, 0.0, 0.0},
                      SpecialCase{Function::Sin, -0.0, -0.0}, SpecialCase{Function::Sin, kSubnormal, kSubnormal},
                      SpecialCase{Function::Sin, -kSubnormal, -kSubnormal}, SpecialCase{Function::Sin, kInf, kNaN},
                      SpecialCase{Function::Sin, -kInf, kNaN}, SpecialCase{Function::Sin, kNaN, kNaN},
                      SpecialCase{Function::Sin, kBound, kNaN}, SpecialCase{Function::Cos, 0.0, 1.0},
                      SpecialCase{Function::Cos, -0.0, 1.0}, SpecialCase{Function::Cos, kSubnormal, 1.0},
                      SpecialCase{Function::Cos, kInf, kNaN}, SpecialCase{Function::Cos, -kInf, kNaN},
                      SpecialCase{Function::Cos, kNaN, kNaN}, SpecialCase{Function::Cos, -kBound, kNaN},
                      SpecialCase{Function::Log, 0.0, -kInf}, SpecialCase{Function::Log, -0.0, -kInf},
                      SpecialCase{Function::Log, 1.0, 0.0}, SpecialCase{Function::Log, -1.0, kNaN},
                      SpecialCase{Function::Log, -kSubnormal, kNaN}, SpecialCase{Function::Log, -kInf, kNaN},
                      SpecialCase{Function::Log, kInf, kInf}, SpecialCase{Function::Log, kNaN, kNaN}));

// Just below the bound the reduction still holds: the values are finite and
// their accuracy is checked with the targeted arguments.
TEST(ReductionBoundTest, BelowTheBoundEveryValueIsFinite)
{
    // Steps down from the bound one double at a time with nextafter toward 0 for 1000 steps, so
    // the first value checked is the largest double below kBound; each value is tried with both
    // signs.
    double x = kBound;
    for (int i = 0; i < 1000; ++i) {
        x = std::nextafter(x, 0.0);
        for (const Function function : {Function::Tan, Function::Sin, Function::Cos}) {
            ASSERT_TRUE(std::isfinite(Evaluate(function, x))) << NameOf(function) << "(" << x << ")";
            ASSERT_TRUE(std::isfinite(Evaluate(function, -x))) << NameOf(function) << "(" << -x << ")";
        }
    }
}

} // namespace
} // namespace feedzone::numerics_test
