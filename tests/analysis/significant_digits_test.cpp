// Rounding to significant digits toward the side on which a limit holds, where
// the decimal exponent changes, at the ends of the double range and for values
// that are exact decimals already.
#include "analysis/significant_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace feedzone {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(SignificantDigits, RoundsDownAndUpToTheDecimalOfThreeDigits)
{
    struct Case {
        double value;
        double down;
        double up;
    };
    const Case cases[] = {
        {863.093, 863.0, 864.0},
        {0.756116, 0.756, 0.757},
        {5.51015e31, 5.51e31, 5.52e31},
        {0.0102578, 0.0102, 0.0103},
        // Just below a power of ten: the exponent of the value, not of its rounding.
        {999.9999999999998, 999.0, 1000.0},
        {0.09999999999999999, 0.0999, 0.1},
        // Exact decimals stay.
        {1000.0, 1000.0, 1000.0},
        {0.757, 0.757, 0.757},
        {2.49, 2.49, 2.49},
        // Just above one: up takes the next decimal.
        {1000.0000000000001, 1000.0, 1010.0},
        // Down for a negative value is away from zero.
        {-0.756116, -0.757, -0.756},
        {0.0, 0.0, 0.0},
        // The ends of the double range.
        {kLargest, 1.79e308, kInfinity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundDownToSignificantDigits(c.value, 3), c.down);
        EXPECT_EQ(RoundUpToSignificantDigits(c.value, 3), c.up);
    }
}

TEST(SignificantDigits, OtherDigitCountsAndValuesThatAreNoNumbers)
{
    EXPECT_EQ(RoundDownToSignificantDigits(863.093, 1), 800.0);
    EXPECT_EQ(RoundUpToSignificantDigits(863.093, 1), 900.0);
    EXPECT_EQ(RoundUpToSignificantDigits(0.1, 17), 0.1);
    EXPECT_EQ(RoundDownToSignificantDigits(kInfinity, 3), kInfinity);
    EXPECT_TRUE(std::isnan(RoundUpToSignificantDigits(std::numeric_limits<double>::quiet_NaN(), 3)));
}

} // namespace
} // namespace feedzone
