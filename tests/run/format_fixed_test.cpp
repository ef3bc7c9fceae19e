/*
 * Checks FormatFixed against a table of rows, each run with '.' and again with ','. The rows fix
 * the rule: round to precision significant digits, then write decimals places. So 1234.567 at
 * precision 5 becomes 1234.6, written "1234.60". A value needing more integer digits than the
 * precision switches to the exponent form, as 123456 gives "1.2346E05", with an exponent at least
 * as wide as the decimals. Binary doubles decide ties: 2.675 is stored just below and gives
 * "2.67".
 */
#include "run/format_fixed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace feedzone {
namespace {

// One row: the value, its precision in significant digits, the decimals after the separator, and
// the expected text.
struct FormatCase {
    double value;
    int precision;
    int decimals;
    const char* text; // with "." as the separator
};

// GoogleTest finds this overload, so a failing row prints as its numbers and expected text instead
// of raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.value << " P" << c.precision << " N" << c.decimals << " -> " << c.text;
}

// The examples that fix the rule, then the edges of rounding and of the two forms.
const FormatCase kFormatCases[] = {
    {6.5, 5, 2, "6.50"},
    {0.65, 5, 2, "0.65"},
    {1000.0, 6, 1, "1000.0"},
    {0.25, 5, 3, "0.250"},
    {-6.5, 5, 2, "-6.50"},
    {0.0, 5, 2, "0.00"},
    {-0.0, 5, 2, "0.00"},
    {-0.004, 5, 2, "0.00"},
    {-0.005, 5, 2, "-0.01"},
    {0.005, 5, 2, "0.01"},
    {0.125, 5, 2, "0.13"},
    {2.675, 5, 2, "2.67"},
    {1000.005, 7, 2, "1000.01"},
    {1000.005, 5, 2, "1000.00"},
    {1234.567, 5, 2, "1234.60"},
    {12345.678, 5, 2, "12346.00"},
    {123456.78, 7, 2, "123456.80"},
    {99999.996, 5, 2, "1E05"},
    {100000.0, 5, 2, "1E05"},
    {123456.0, 5, 2, "1.2346E05"},
    {-123456.0, 5, 2, "-1.2346E05"},
    {123456.0, 5, 3, "1.2346E005"},
    {1234.0, 4, 1, "1234.0"},
    {12345.0, 4, 1, "1.235E4"},
    {999.95, 4, 1, "1000.0"},
    {9.95, 4, 1, "9.9"},
    {1E20, 7, 2, "1E20"},
    {0.0005, 5, 3, "0.001"},
    // The report's own quantities.
    {95.514, 7, 2, "95.51"},
    {102.147, 7, 2, "102.15"},
    {-12.345678, 7, 2, "-12.35"},
    {52.0, 5, 1, "52.0"},
    // A carry through every kept digit.
    {0.996, 5, 2, "1.00"},
    {-0.996, 5, 2, "-1.00"},
    {99.996, 7, 2, "100.00"},
    {9999999.5, 7, 2, "1E07"},
    // Values that vanish at the decimals asked for, of either sign.
    {0.0049999, 5, 2, "0.00"},
    {-1.5E-10, 5, 2, "0.00"},
    {std::numeric_limits<double>::denorm_min(), 7, 2, "0.00"},
    {0.0004, 5, 3, "0.000"},
    // Exponents wider than the decimals, and the end of the double range.
    {1E100, 7, 2, "1E100"},
    {std::numeric_limits<double>::max(), 7, 2, "1.797693E308"},
    {-std::numeric_limits<double>::max(), 5, 3, "-1.7977E308"},
    // Small magnitudes written in full.
    {0.0123, 5, 3, "0.012"},
    {0.05, 5, 2, "0.05"},
    {0.065, 7, 2, "0.07"},
};

class FormatFixedTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixedTest, WritesTheTextWithAPoint)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatFixed(c.value, c.precision, c.decimals, '.'), c.text);
}

// Exponent texts use "E", so the only point in a row is the separator, and swapping it gives the
// comma text.
TEST_P(FormatFixedTest, WritesTheSameTextWithAComma)
{
    const FormatCase& c = GetParam();
    std::string expected = c.text;
    std::replace(expected.begin(), expected.end(), '.', ',');
    EXPECT_EQ(FormatFixed(c.value, c.precision, c.decimals, ','), expected);
}

// Every row becomes an instance of both parameterized tests.
INSTANTIATE_TEST_SUITE_P(Examples, FormatFixedTest, ::testing::ValuesIn(kFormatCases));

TEST(FormatFixedSeparator, CommaStandsWhereThePointWould)
{
    EXPECT_EQ(FormatFixed(123456.0, 5, 2, ','), "1,2346E05");
    EXPECT_EQ(FormatFixed(6.5, 5, 2, ','), "6,50");
}

// Infinities of either sign and NaN have no text, and FormatFixed throws instead.
TEST(FormatFixedRejects, ValuesThatAreNotFinite)
{
    EXPECT_THROW(FormatFixed(std::numeric_limits<double>::infinity(), 7, 2, '.'),
                 std::invalid_argument);
    EXPECT_THROW(FormatFixed(-std::numeric_limits<double>::infinity(), 7, 2, '.'),
                 std::invalid_argument);
    EXPECT_THROW(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 7, 2, '.'),
                 std::invalid_argument);
}

} // namespace
} // namespace feedzone
