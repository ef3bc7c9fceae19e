// The conversions through fmt and fast_float, which WebAssembly uses, against the
// standard library's: the same texts and the same values, bit for bit.
#include "model/double_chars.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace feedzone {
namespace {

// Turns a conversion's result into the text from first up to result.ptr; a reported error is
// recorded as a failure, but the range is still returned so the comparison that follows shows what
// was written.
std::string Text(std::to_chars_result result, char* first)
{
    EXPECT_EQ(result.ec, std::errc{});
    return std::string(static_cast<const char*>(first), static_cast<const char*>(result.ptr));
}

// Doubles of every kind: any bit pattern, whole numbers beyond 2^53 whose
// shortest digits end before their units, short decimals, the extremes.
std::vector<double> Samples()
{
    // A fixed seed, so every run draws the same samples and a failure repeats.
    std::mt19937_64 random(20240611);
    std::vector<double> values{0.0, -0.0, 1.0, 0.1, 1e-4, 1e15, 1e16, 1e21, 1e22, 1e23, 0.125, 2.5,
                               std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    for (int i = 0; i < 100'000; ++i) {
        const double anyBits = std::bit_cast<double>(random());
        values.push_back(std::isnan(anyBits) ? 1.0 : anyBits);
        // random() >> 11 leaves a 53-bit integer, scaled by 2 to a power from -70 to 69 (random()
        // % 140 minus 70), so whole numbers beyond 2^53 and binary fractions both appear.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 140) - 70));
        // Up to six digits divided by 10^0 to 10^8, giving short decimals such as 123456 / 10^3 =
        // 123.456.
        values.push_back(static_cast<double>(random() % 1'000'000) / std::pow(10.0, static_cast<double>(random() % 9)));
    }
    return values;
}

TEST(LibraryCharsTest, WritesWhatTheStandardWrites)
{
    // Fixed notation of 1e300 at precision 19 needs 301 digits, a point and 19 decimals, 321
    // characters with a sign, within 512.
    std::array<char, 512> expected{};
    std::array<char, 512> actual{};
    const auto end = [](std::array<char, 512>& buffer) { return buffer.data() + buffer.size(); };
    constexpr std::array kFormats{std::chars_format::scientific, std::chars_format::fixed, std::chars_format::general};
    int precision = 0;
    for (const double value : Samples()) {
        ASSERT_EQ(Text(library_chars::DoubleToChars(actual.data(), end(actual), value), actual.data()),
                  Text(std::to_chars(expected.data(), end(expected), value), expected.data()))
            << "shortest form";
        // The precision cycles 1, 2, ..., 19, 0 from sample to sample, so every value gets one
        // precision and each of the twenty recurs throughout the samples.
        precision = (precision + 1) % 20;
        for (const std::chars_format format : kFormats) {
            if (format == std::chars_format::fixed && std::abs(value) > 1e300) {
                continue;
            }
            ASSERT_EQ(
                Text(library_chars::DoubleToChars(actual.data(), end(actual), value, format, precision), actual.data()),
                Text(std::to_chars(expected.data(), end(expected), value, format, precision), expected.data()))
                << "format " << static_cast<int>(format) << ", precision " << precision;
        }
    }
}

TEST(LibraryCharsTest, ReportsARangeTooSmall)
{
    // Two characters cannot hold "0.125", so the library must report value_too_large with ptr at
    // the end of the range.
    std::array<char, 2> buffer{};
    const auto result = library_chars::DoubleToChars(buffer.data(), buffer.data() + buffer.size(), 0.125);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer.data() + buffer.size());
}

void ExpectSameReading(std::string_view text)
{
    // Both outputs start at the same 0.75, so a refused text that leaves its value untouched still
    // compares equal bit for bit.
    double expected = 0.75;
    double actual = 0.75;
    const auto standard = std::from_chars(text.data(), text.data() + text.size(), expected);
    const auto library = library_chars::DoubleFromChars(text.data(), text.data() + text.size(), actual);
    EXPECT_EQ(library.ec, standard.ec) << text;
    EXPECT_EQ(library.ptr - text.data(), standard.ptr - text.data()) << text;
    // NaN results are checked only through the error and the length consumed, not through their
    // bits.
    if (!std::isnan(expected)) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected)) << text;
    }
}

TEST(LibraryCharsTest, ReadsWhatTheStandardReads)
{
    // Edges: overflow and underflow, the texts either side of half the smallest denormal, the
    // largest double and one just past it, the specials, and malformed or partial texts such as
    // "+1", "1e", "0x1p3" and "", whose refusal or partial reading must match.
    for (const std::string_view text :
         {"6.5", "-0", "1e400", "-1e400", "1e-400", "0e999", "2.4703282292062328e-324", "2.4703282292062327e-324",
          "1e-320", "inf", "-infinity", "nan", "nan(abc)", "+1", "1e", "1.e5", ".5", "5.", "0x1p3", "", "-", "e5",
          "1.7976931348623158e308", "1.7976931348623159e308"}) {
        ExpectSameReading(text);
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 100'000; ++i) {
        // A 1 to 20 digit integer, 1 to 3 more digits and an exponent from -350 to 349, so random
        // texts reach past both the underflow and the overflow edge.
        ExpectSameReading(std::to_string(random()) + std::to_string(random() % 1000) + "e" +
                          std::to_string(static_cast<long>(random() % 700) - 350));
    }
}

} // namespace
} // namespace feedzone
