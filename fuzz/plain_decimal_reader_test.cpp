/*
 * Checks the reference reader by itself against a table of texts and separators. Each case gives
 * the expected double, or no value for a rejected text. Values are compared by bit pattern, so the
 * sign of zero and the last rounding bit both count.
 */
#include "fuzz/plain_decimal_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace feedzone::fuzz {
namespace {

struct ReadCase {
    std::string text;
    char separator;
    std::optional<double> value;
};

std::string Repeated(char c, std::size_t count)
{
    return std::string(count, c);
}

// The reference reader is only worth its name if it reads the documented
// examples and the hard rounding cases right on its own.
TEST(PlainDecimalReader, ReadsTheRuleAndRoundsOnce)
{
    // "2.4703282292062328e-324" lies just above half the smallest subnormal and rounds up to it,
    // while "...327e-324" lies just below and rounds to zero. "1E499" is rejected because it
    // rounds beyond the largest double, and "6.5\0" because its embedded NUL byte, kept by the
    // explicit length 4, is trailing text.
    const ReadCase cases[] = {
        {"6.5", '.', 6.5},
        {"  6.5  ", '.', 6.5},
        {"+6.5", '.', 6.5},
        {".5", '.', 0.5},
        {"5.", '.', 5.0},
        {".", '.', 0.0},
        {"-.", '.', -0.0},
        {"-0", '.', -0.0},
        {"1e3", '.', 1000.0},
        {"2.5E-2", '.', 0.025},
        {"1E", '.', 1.0},
        {"1e+", '.', 1.0},
        {"1E0000000001", '.', 10.0},
        {"1E-0400", '.', 0.0},
        {"1E-400", '.', 0.0},
        {"0.1", '.', 0.1},
        {"6,5", ',', 6.5},
        {"1E308", '.', 1e308},
        {"1.7976931348623158e308", '.', std::numeric_limits<double>::max()},
        {"2.2250738585072011e-308", '.', 0x0.fffffffffffffp-1022},
        {"4.9406564584124654e-324", '.', std::numeric_limits<double>::denorm_min()},
        {"2.4703282292062328e-324", '.', std::numeric_limits<double>::denorm_min()},
        {"2.4703282292062327e-324", '.', 0.0},
        {"9007199254740993", '.', 9007199254740992.0},
        {"9007199254740995", '.', 9007199254740996.0},
        {"0." + Repeated('0', 600) + "1E500", '.', 1e-101},
        {Repeated('0', 700) + "7", '.', 7.0},
        {"", '.', std::nullopt},
        {" ", '.', std::nullopt},
        {"+", '.', std::nullopt},
        {"-", '.', std::nullopt},
        {"6,5", '.', std::nullopt},
        {"6.5", ',', std::nullopt},
        {"1,000.0", '.', std::nullopt},
        {"- 6.5", '.', std::nullopt},
        {"5 E3", '.', std::nullopt},
        {"6.5cm", '.', std::nullopt},
        {"INF", '.', std::nullopt},
        {"NAN", '.', std::nullopt},
        {"\t6.5", '.', std::nullopt},
        {"E5", '.', std::nullopt},
        {"1..2", '.', std::nullopt},
        {"++1", '.', std::nullopt},
        {"1e5.5", '.', std::nullopt},
        {"1E400", '.', std::nullopt},
        {"1E499", '.', std::nullopt},
        {"1E500", '.', std::nullopt},
        {"1E5000", '.', std::nullopt},
        {"1.7976931348623159e308", '.', std::nullopt},
        {std::string("6.5\0", 4), '.', std::nullopt},
    };
    for (const ReadCase& c : cases) {
        // A failing case reports the text that produced it.
        SCOPED_TRACE(c.text);
        const std::optional<double> read = PlainReadDecimalNumber(c.text, c.separator);
        // ASSERT stops the test before an empty read would be dereferenced below.
        ASSERT_EQ(read.has_value(), c.value.has_value());
        if (c.value) {
            // Bit patterns tell −0.0 from 0.0, which plain double equality treats as equal.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(*c.value));
        }
    }
}

} // namespace
} // namespace feedzone::fuzz
