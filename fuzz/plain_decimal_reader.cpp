/*
 * Reads a decimal text apart from the program's own reader. ReadShape walks the characters once
 * and splits them into sign, digit string and power-of-ten scale. PlainReadDecimalNumber turns
 * these into an exact BigUnsigned fraction, and NearestDouble rounds that fraction once to a
 * double. An empty optional means the text is not a number of this shape or rounds beyond the
 * largest double.
 */
#include "fuzz/plain_decimal_reader.h"

#include "fuzz/big_unsigned.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace feedzone::fuzz {
namespace {

// The number a text stands for: digits × 10^scale, with its sign.
struct DecimalValue {
    bool negative = false;
    // Integer and fraction digits joined, leading zeros kept; "2.5E-2" gives digits "25" and scale
    // −3.
    std::string digits;
    long scale = 0;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Walks the text once, left to right, exactly in the order of the rule.
std::optional<DecimalValue> ReadShape(std::string_view text, char decimalSeparator)
{
    std::size_t at = 0;
    const auto here = [&] { return at < text.size() ? text[at] : '\0'; };
    const auto more = [&] { return at < text.size(); };

    // Only spaces are skipped, so a text starting with a tab is rejected.
    while (more() && here() == ' ') {
        ++at;
    }

    DecimalValue value;
    if (more() && (here() == '+' || here() == '-')) {
        value.negative = here() == '-';
        ++at;
    }

    // A separator alone also counts as a mantissa, so "." and "5." are numbers, and "." reads as
    // zero.
    bool mantissaSeen = false;
    while (more() && IsDigit(here())) {
        value.digits += here();
        mantissaSeen = true;
        ++at;
    }
    long fractionDigits = 0;
    if (more() && here() == decimalSeparator) {
        mantissaSeen = true;
        ++at;
        while (more() && IsDigit(here())) {
            value.digits += here();
            ++fractionDigits;
            ++at;
        }
    }
    if (!mantissaSeen) {
        return std::nullopt;
    }

    long exponent = 0;
    // A marker with no digits after it keeps exponent 0, so "1E" and "1e+" read as 1.
    if (more() && (here() == 'E' || here() == 'e')) {
        ++at;
        bool exponentNegative = false;
        if (more() && (here() == '+' || here() == '-')) {
            exponentNegative = here() == '-';
            ++at;
        }
        // Each step starts below 500, so the exponent stays at most 4999 and cannot overflow a
        // long. Reading stops once it reaches 500, and a digit still left fails the end check:
        // "1E5000" stops at 500 with "0" unread.
        while (more() && IsDigit(here()) && exponent < 500) {
            exponent = exponent * 10 + (here() - '0');
            ++at;
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }

    while (more() && here() == ' ') {
        ++at;
    }
    if (more()) {
        return std::nullopt;
    }
    // "0." + 600 zeros + "1E500" has 601 fraction digits, so the scale is 500 − 601 = −101.
    value.scale = exponent - fractionDigits;
    return value;
}

// numerator / denominator compared with 2^power.
int CompareWithPowerOfTwo(const BigUnsigned& numerator, const BigUnsigned& denominator, long power)
{
    // The power is moved onto whichever side keeps both operands integers.
    if (power >= 0) {
        return Compare(numerator, denominator.ShiftedLeft(static_cast<unsigned>(power)));
    }
    return Compare(numerator.ShiftedLeft(static_cast<unsigned>(-power)), denominator);
}

// Rounds numerator / denominator (not zero) once to the nearest double, ties to
// even; nothing if it rounds beyond the largest double.
std::optional<double> NearestDouble(const BigUnsigned& numerator, const BigUnsigned& denominator)
{
    // 2^binaryExponent <= numerator / denominator < 2^(binaryExponent + 1)
    long binaryExponent = static_cast<long>(numerator.BitLength()) - static_cast<long>(denominator.BitLength());
    // The bit lengths place the ratio within a factor of two of 2^binaryExponent. For 1/3 the
    // estimate is −1, but 1/3 < 1/2, so the exponent becomes −2.
    if (CompareWithPowerOfTwo(numerator, denominator, binaryExponent) < 0) {
        --binaryExponent;
    }
    // A value of 2^1024 or more is beyond every double; values just below it that round up are
    // caught at the infinity check.
    if (binaryExponent > 1023) {
        return std::nullopt;
    }

    // The place of the last significand bit: 2^-52 below the leading bit for a
    // normal double, fixed at 2^-1074 in the subnormal range.
    const long unitExponent = (binaryExponent < -1022 ? -1022 : binaryExponent) - 52;
    // Scaling one side by 2^unitExponent makes the integer quotient remainder/divisor the
    // significand in units of the last place.
    BigUnsigned remainder = numerator;
    BigUnsigned divisor = denominator;
    if (unitExponent >= 0) {
        divisor = divisor.ShiftedLeft(static_cast<unsigned>(unitExponent));
    } else {
        remainder = remainder.ShiftedLeft(static_cast<unsigned>(-unitExponent));
    }

    std::uint64_t units = 0;
    // Bit-by-bit long division, from the highest bit down; the quotient fits in 54 bits.
    for (int bit = 53; bit >= 0; --bit) {
        const BigUnsigned step = divisor.ShiftedLeft(static_cast<unsigned>(bit));
        if (Compare(remainder, step) >= 0) {
            remainder.Subtract(step);
            units |= std::uint64_t{1} << bit;
        }
    }
    // Twice the remainder against the divisor decides the rounding. For 9007199254740993 = 2^53 +
    // 1 the unit is 2, so units is 2^52 with remainder 1, an exact tie. The even units stay,
    // giving 9007199254740992.
    const int half = Compare(remainder.ShiftedLeft(1), divisor);
    if (half > 0 || (half == 0 && (units & 1U) != 0)) {
        ++units;
    }

    // A carry that rounds units up to 2^53 at exponent 1023 gives infinity here.
    const double result = std::ldexp(static_cast<double>(units), static_cast<int>(unitExponent));
    if (std::isinf(result)) {
        return std::nullopt;
    }
    return result;
}

} // namespace

std::optional<double> PlainReadDecimalNumber(std::string_view text, char decimalSeparator)
{
    const std::optional<DecimalValue> shape = ReadShape(text, decimalSeparator);
    if (!shape) {
        return std::nullopt;
    }

    // Zero or no digits give a signed zero directly, since NearestDouble needs a nonzero
    // numerator.
    if (shape->digits.find_first_not_of('0') == std::string::npos) {
        return shape->negative ? -0.0 : 0.0;
    }
    std::string numeratorDigits = shape->digits;
    BigUnsigned denominator(1);
    if (shape->scale >= 0) {
        // A nonnegative scale becomes trailing zeros of the numerator, at most 4999 of them.
        numeratorDigits.append(static_cast<std::size_t>(shape->scale), '0');
    } else {
        denominator = BigUnsigned::PowerOfTen(static_cast<unsigned>(-shape->scale));
    }
    const BigUnsigned numerator = BigUnsigned::FromDecimalDigits(numeratorDigits);

    const std::optional<double> magnitude = NearestDouble(numerator, denominator);
    if (!magnitude) {
        return std::nullopt;
    }
    return shape->negative ? -*magnitude : *magnitude;
}

} // namespace feedzone::fuzz
