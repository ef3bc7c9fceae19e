/*
 * Represents non-negative decimals as a digit string times a power of ten and does all arithmetic
 * on digit strings, so nothing is rounded unless asked. ExactMagnitude converts a double through
 * BigUnsigned; Compare and AbsoluteDifference first align both operands to a common lowest place.
 * MakeDecimal normalizes results that can gain leading or trailing zeros.
 */
#include "fuzz/exact_decimal.h"

#include "fuzz/big_unsigned.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace feedzone::fuzz {
namespace {

// Both values as digit strings of equal length over the same lowest place.
std::pair<std::string, std::string> Aligned(const Decimal& left, const Decimal& right)
{
    const int lowest = std::min(left.exponent, right.exponent);
    // E.g. 12×10^1 and 5×10^-1 become "1200" and "0005", so string order equals numeric order.
    std::string a = left.digits + std::string(static_cast<std::size_t>(left.exponent - lowest), '0');
    std::string b = right.digits + std::string(static_cast<std::size_t>(right.exponent - lowest), '0');
    const std::size_t width = std::max(a.size(), b.size());
    a.insert(0, width - a.size(), '0');
    b.insert(0, width - b.size(), '0');
    return {a, b};
}

// larger - smaller, digit strings of equal length.
std::string SubtractDigits(const std::string& larger, const std::string& smaller)
{
    std::string result(larger.size(), '0');
    int borrow = 0;
    for (std::size_t i = larger.size(); i-- > 0;) {
        int digit = (larger[i] - '0') - (smaller[i] - '0') - borrow;
        borrow = digit < 0 ? 1 : 0;
        result[i] = static_cast<char>('0' + (digit < 0 ? digit + 10 : digit));
    }
    return result;
}

// Adds one unit in the last place of a digit string; may grow it by one digit.
std::string Incremented(std::string digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    // All nines carry out: "99" becomes "100".
    return '1' + digits;
}

} // namespace

Decimal MakeDecimal(std::string digits, int exponent)
{
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return {};
    }
    digits.erase(0, first);
    const std::size_t last = digits.find_last_not_of('0');
    // Each stripped trailing zero raises the exponent: "00120" with exponent 0 gives "12" with
    // exponent 1.
    exponent += static_cast<int>(digits.size() - 1 - last);
    digits.erase(last + 1);
    return {digits, exponent};
}

Decimal PowerOfTen(int exponent)
{
    return {"1", exponent};
}

Decimal ExactMagnitude(double value)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    // The mask drops the sign bit, so only the magnitude is converted.
    const int biasedExponent = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int binaryExponent = -1074;
    if (biasedExponent != 0) {
        significand |= std::uint64_t{1} << 52;
        // Normal numbers add the hidden leading bit and unbias the exponent; subnormals keep the
        // fixed −1074.
        binaryExponent = biasedExponent - 1075;
    }
    // significand × 2^e equals significand × 5^-e × 10^e for negative e.
    BigUnsigned scaled(significand);
    if (binaryExponent > 0) {
        scaled = scaled.ShiftedLeft(static_cast<unsigned>(binaryExponent));
    }
    for (int fives = -binaryExponent; fives > 0; fives -= 13) {
        std::uint32_t factor = 1;
        // Fives are multiplied in groups of 13, since 5^13 is the largest power of five below
        // 2^32.
        for (int i = 0; i < std::min(fives, 13); ++i) {
            factor *= 5;
        }
        scaled.MultiplyBy(factor);
    }
    // E.g. 0.5 is 2^52 × 2^-53, giving 2^52 × 5^53 = 5 × 10^52 at exponent −53, which MakeDecimal
    // reduces to 5 × 10^-1.
    return MakeDecimal(scaled.ToDecimalDigits(), std::min(binaryExponent, 0));
}

Decimal RoundToSignificantDigits(const Decimal& value, int count)
{
    const auto kept = static_cast<std::size_t>(count);
    if (value.digits.size() <= kept) {
        return value;
    }
    std::string digits = value.digits.substr(0, kept);
    const char firstDropped = value.digits[kept];
    const bool moreAfterIt = value.digits.find_first_not_of('0', kept + 1) != std::string::npos;
    const bool lastKeptOdd = ((digits.back() - '0') % 2) != 0;
    // Ties go to an even last kept digit: "125" to two digits stays "12", "135" becomes "14".
    const bool roundUp = firstDropped > '5' || (firstDropped == '5' && (moreAfterIt || lastKeptOdd));
    // Dropped digits move into the exponent so the kept digits keep their place value.
    const int exponent = value.exponent + static_cast<int>(value.digits.size() - kept);
    return MakeDecimal(roundUp ? Incremented(digits) : digits, exponent);
}

int DigitsBeforePoint(const Decimal& value)
{
    return static_cast<int>(value.digits.size()) + value.exponent;
}

int Compare(const Decimal& left, const Decimal& right)
{
    const auto [a, b] = Aligned(left, right);
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

Decimal AbsoluteDifference(const Decimal& left, const Decimal& right)
{
    const int lowest = std::min(left.exponent, right.exponent);
    const auto [a, b] = Aligned(left, right);
    // SubtractDigits needs the larger operand first, chosen here by comparing the aligned strings.
    return MakeDecimal(a < b ? SubtractDigits(b, a) : SubtractDigits(a, b), lowest);
}

Decimal Doubled(const Decimal& value)
{
    // The extra leading zero holds a final carry and is removed again by MakeDecimal; e.g. "5"
    // doubles to "10", stored as "1" with the exponent one higher.
    std::string digits = '0' + value.digits;
    int carry = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        const int twice = 2 * (digits[i] - '0') + carry;
        digits[i] = static_cast<char>('0' + twice % 10);
        carry = twice / 10;
    }
    return MakeDecimal(digits, value.exponent);
}

} // namespace feedzone::fuzz
