/*
 * Turns a finite double into report text in three steps. First the magnitude is written as 18
 * significant decimal digits with a decimal exponent. Those digits are then cut at `precision`
 * digits or `decimals` places, whichever comes first, with half-up rounding. The result is laid
 * out as fixed text, or as exponent text when its integer part needs more than `precision` digits.
 * Zero, and values that round away to nothing, give ZeroText, so they never carry a minus sign.
 */
#include "run/format_fixed.h"

#include "model/double_chars.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace feedzone {

namespace {

constexpr int kSignificantDigits = 18;

// A magnitude as 0.d1 d2 d3 ... x 10^exponent, d1 not zero.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// The magnitude rounded to 18 significant digits, ties to even.
DecimalDigits EighteenDigits(double magnitude)
{
    // "d.ddddddddddddddddde-XXX" needs at most 24 characters.
    std::array<char, 32> buffer{};
    const char* end = DoubleToChars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::scientific, kSignificantDigits - 1)
                          .ptr;
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t exponentMark = text.find('e');

    DecimalDigits result;
    result.digits.reserve(kSignificantDigits);
    result.digits += text.front();
    result.digits.append(text.substr(2, exponentMark - 2));

    std::string_view exponentText = text.substr(exponentMark + 1);
    const bool negativeExponent = exponentText.front() == '-';
    // Drops the exponent's sign character, whichever sign it is.
    exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    result.exponent = (negativeExponent ? -exponent : exponent) + 1;
    return result;
}

// Keeps the first `count` digits, rounding half up on the first digit dropped; a carry
// out of the first digit (or count 0 with a first digit of 5 or more) leaves "1" and
// raises the exponent. Trailing zeros are removed; no digit left means zero.
void KeepDigits(DecimalDigits& number, int count)
{
    if (count < 0) {
        number.digits.clear();
        return;
    }
    const auto kept = static_cast<std::size_t>(count);
    if (kept < number.digits.size()) {
        const bool roundUp = number.digits[kept] >= '5';
        number.digits.resize(kept);
        if (roundUp) {
            auto position = number.digits.rbegin();
            while (position != number.digits.rend() && *position == '9') {
                *position = '0';
                ++position;
            }
            if (position == number.digits.rend()) {
                number.digits.assign(1, '1');
                ++number.exponent;
            } else {
                ++*position;
            }
        }
    }
    const std::size_t lastNonZero = number.digits.find_last_not_of('0');
    number.digits.resize(lastNonZero == std::string::npos ? 0 : lastNonZero + 1);
}

// A negative decimals count gives "0" followed by the separator alone.
std::string ZeroText(int decimals, char decimalSeparator)
{
    std::string text = "0";
    text += decimalSeparator;
    text.append(static_cast<std::size_t>(std::max(decimals, 0)), '0');
    return text;
}

// Writes d.ddd, then E and the power of ten without a sign, padded with zeros to at least
// `decimals` digits. For example, digits "1234568" at exponent 9 with decimals 2 give
// "1.234568E08".
std::string ExponentText(const DecimalDigits& number, bool negative, int decimals,
                         char decimalSeparator)
{
    std::string text = negative ? "-" : "";
    text += number.digits.front();
    if (number.digits.size() > 1) {
        text += decimalSeparator;
        text.append(number.digits, 1);
    }
    std::array<char, 16> digits{};
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), number.exponent - 1).ptr;
    const auto digitCount = static_cast<int>(end - digits.data());
    text += 'E';
    text.append(static_cast<std::size_t>(std::max(decimals - digitCount, 0)), '0');
    text.append(digits.data(), end);
    return text;
}

// Integer places missing from the digits become zeros, and a negative exponent puts that many
// zeros after the separator: "5" at exponent -1 with decimals 2 gives "0.05". KeepDigits left at
// most exponent + decimals digits, so the fraction never exceeds `decimals` and the padding count
// cannot wrap.
std::string FixedText(const DecimalDigits& number, bool negative, int decimals,
                      char decimalSeparator)
{
    std::string text = negative ? "-" : "";
    const std::size_t integerDigits = static_cast<std::size_t>(std::max(number.exponent, 0));
    const std::size_t keptIntegerDigits = std::min(integerDigits, number.digits.size());
    if (integerDigits == 0) {
        text += '0';
    } else {
        text.append(number.digits, 0, keptIntegerDigits);
        text.append(integerDigits - keptIntegerDigits, '0');
    }
    text += decimalSeparator;
    const std::size_t fractionStart = text.size();
    text.append(static_cast<std::size_t>(std::max(-number.exponent, 0)), '0');
    text.append(number.digits, keptIntegerDigits);
    const std::size_t fractionDigits = text.size() - fractionStart;
    text.append(static_cast<std::size_t>(decimals) - fractionDigits, '0');
    return text;
}

} // namespace

std::string FormatFixed(double value, int precision, int decimals, char decimalSeparator)
{
    if (!std::isfinite(value)) {
        throw std::invalid_argument("a report number must be finite");
    }
    if (value == 0.0) {
        return ZeroText(decimals, decimalSeparator);
    }
    const bool negative = value < 0.0;
    DecimalDigits number = EighteenDigits(negative ? -value : value);
    // exponent + decimals is the number of digits that reach `decimals` places after the point;
    // 123.456 with decimals 2 keeps 5 digits, rounded to "12346".
    KeepDigits(number, std::min(number.exponent + decimals, precision));
    if (number.digits.empty()) {
        return ZeroText(decimals, decimalSeparator);
    }
    // A carry in KeepDigits can raise the exponent, so the comparison is made only after rounding.
    if (number.exponent > precision) {
        return ExponentText(number, negative, decimals, decimalSeparator);
    }
    return FixedText(number, negative, decimals, decimalSeparator);
}

} // namespace feedzone
