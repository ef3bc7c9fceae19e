#include "model/number_text.h"
#include "model/operating_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace feedzone {
namespace {

constexpr double kSmallestDenormal = std::numeric_limits<double>::denorm_min();

struct NumberCase {
    std::string text;
    std::optional<double> value; // nothing: the text is refused
};

// The window reads each of these texts; the front ends' reading refuses them.
TEST(ReadNumberText, RefusesWhatTheWindowReadsOnlyByItsOwnRule)
{
    const std::string refused[] = {
        // An exponent without a digit.
        "1e", "1E", "1e+", "1E-", " 1e ", "-2.5e- ", ".e", "1,5e",
        // A nonzero number that rounds to zero, as one that rounds to infinity.
        "1e-400", "-1E-400", "2.4E-324", "1E-4999", std::string("0.") + std::string(340, '0') + "1",
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        const char separator = text.find(',') == std::string::npos ? '.' : ',';
        EXPECT_TRUE(ReadDecimalNumber(text, separator).has_value()) << "the window reads it";
        EXPECT_EQ(ReadNumberText(text, separator), std::nullopt);
        EXPECT_EQ(ReadNumberTextWithPointOr(text, ','), std::nullopt);
    }
}

// Zeros written as zeros and denormals that are not zero read as the window
// reads them, bit for bit, sign of zero included; what the window refuses stays refused.
TEST(ReadNumberText, ReadsZerosDenormalsAndTheRestAsTheWindowDoes)
{
    const NumberCase cases[] = {
        {"0", 0.0},
        {"0e5", 0.0},
        {"0.000", 0.0},
        {"-0.000", -0.0},
        {"0E4999", 0.0},
        {".", 0.0},
        {"4.9e-324", kSmallestDenormal},
        {"-4.9E-324", -kSmallestDenormal},
        {"2.5E-324", kSmallestDenormal},
        {"1e-310", 1e-310},
        {"2.2250738585072014E-308", std::numeric_limits<double>::min()},
        {"1.7976931348623157E308", std::numeric_limits<double>::max()},
        {" +.25e+1 ", 2.5},
        {"1e3", 1000.0},
        {"1e309", std::nullopt},
        {"1.7976931348623159E308", std::nullopt},
        {"e5", std::nullopt},
        {"1e5.0", std::nullopt},
        {"inf", std::nullopt},
        {"", std::nullopt},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> read = ReadNumberText(c.text, '.');
        EXPECT_EQ(read, ReadDecimalNumber(c.text, '.'));
        ASSERT_EQ(read.has_value(), c.value.has_value());
        if (read) {
            EXPECT_EQ(*read, *c.value);
            EXPECT_EQ(std::signbit(*read), std::signbit(*c.value));
        }
    }
}

// "." reads always, the other separator as well, a text with both never.
TEST(ReadNumberText, ReadsThePointAndTheOtherSeparator)
{
    EXPECT_EQ(ReadNumberTextWithPointOr("1.5", ','), 1.5);
    EXPECT_EQ(ReadNumberTextWithPointOr("1,5", ','), 1.5);
    EXPECT_EQ(ReadNumberTextWithPointOr(" -2,5e1 ", ','), -25.0);
    EXPECT_EQ(ReadNumberTextWithPointOr("1,5", '.'), std::nullopt);
    EXPECT_EQ(ReadNumberTextWithPointOr("1,000.5", ','), std::nullopt);
    EXPECT_EQ(ReadNumberTextWithPointOr("1.5,", ','), std::nullopt);
    EXPECT_EQ(ReadNumberTextWithPointOr("", ','), std::nullopt);
}

TEST(ReadWholeNumber, ReadsDigitsAloneUpToSixtyFourBits)
{
    struct WholeCase {
        std::string text;
        std::optional<std::uint64_t> value;
    };
    const WholeCase cases[] = {
        {"0", 0},
        {"007", 7},
        {"2001", 2001},
        {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
        {"18446744073709551616", std::nullopt},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"+5", std::nullopt},
        {"-1", std::nullopt},
        {"5.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const WholeCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadWholeNumber(c.text), c.value);
    }
}

} // namespace
} // namespace feedzone
