/*
 * Converts doubles to text and back, either through the standard's charconv overloads or through
 * fmt and fast_float with the standard's rules rebuilt around them. For the shortest form, fmt's
 * shortest text is split into digits and a decimal exponent. Those are written both in fixed and
 * in scientific form, and the shorter text is kept. The precision forms map onto fmt's format
 * specs. Reading adds out-of-range checks to fast_float's result.
 */
#include "model/double_chars.h"

#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace feedzone {

namespace library_chars {

namespace {

// Like std::to_chars, a text that does not fit writes nothing and returns last with
// value_too_large.
std::to_chars_result Copy(char* first, char* last, std::string_view text)
{
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    return {std::copy(text.begin(), text.end(), first), std::errc{}};
}

// The decimal digits of a finite nonzero value without leading or trailing
// zeros, the value being digits times ten to the exponent.
struct Digits {
    std::string digits;
    int exponent = 0;
};

// Reads fmt's shortest text, in whichever of its forms fmt chose.
Digits DigitsOf(std::string_view text)
{
    Digits result;
    const std::size_t mark = text.find('e');
    const std::string_view mantissa = text.substr(0, mark);
    int fractionDigits = 0;
    bool afterPoint = false;
    // Leading zeros are dropped but still counted after the point, so "0.00125" gives digits 125
    // with fractionDigits 5, hence exponent -5.
    for (const char character : mantissa) {
        if (character == '.') {
            afterPoint = true;
        } else if (character != '0' || !result.digits.empty()) {
            result.digits += character;
            fractionDigits += afterPoint ? 1 : 0;
        } else {
            fractionDigits += afterPoint ? 1 : 0;
        }
    }
    int exponent = 0;
    if (mark != std::string_view::npos) {
        std::string_view exponentText = text.substr(mark + 1);
        if (exponentText.front() == '+') {
            exponentText.remove_prefix(1);
        }
        std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    }
    result.exponent = exponent - fractionDigits;
    // The value is finite and nonzero, so a nonzero digit remains. Stripping trailing zeros raises
    // the exponent: "1200" becomes 12 with exponent 2.
    while (result.digits.back() == '0') {
        result.digits.pop_back();
        ++result.exponent;
    }
    return result;
}

std::string Scientific(const Digits& number)
{
    std::string text(1, number.digits.front());
    if (number.digits.size() > 1) {
        text += '.';
        text.append(number.digits, 1);
    }
    // This is the exponent of the leading digit: 125 with exponent -5 gives -5 + 3 - 1 = -3 and
    // the text "1.25e-03", with at least two exponent digits.
    const int exponent = number.exponent + static_cast<int>(number.digits.size()) - 1;
    text += exponent < 0 ? "e-" : "e+";
    const std::string magnitude = std::to_string(std::abs(exponent));
    if (magnitude.size() < 2) {
        text += '0';
    }
    return text + magnitude;
}

// A whole number that the shortest digits end before its units is written with
// its exact digits, as the standard's conversion writes it.
std::string Fixed(const Digits& number, double magnitude)
{
    const int integerDigits = static_cast<int>(number.digits.size()) + number.exponent;
    // For 1e23 the digits are 1 with exponent 23, and fmt writes the exact 23-digit value rather
    // than 1 followed by 22 zeros.
    if (number.exponent > 0) {
        return fmt::format("{:.0f}", magnitude);
    }
    if (number.exponent == 0) {
        return number.digits;
    }
    // With exponent -1, the digits 125 have two integer digits and give "12.5". With exponent -5,
    // integerDigits is -2 and the last line writes "0.00125".
    if (integerDigits > 0) {
        std::string text = number.digits;
        text.insert(static_cast<std::size_t>(integerDigits), 1, '.');
        return text;
    }
    return "0." + std::string(static_cast<std::size_t>(-integerDigits), '0') + number.digits;
}

} // namespace

std::to_chars_result DoubleToChars(char* first, char* last, double value)
{
    const std::string shortest = fmt::format("{}", value);
    // Infinities, NaNs and zeros of either sign have no digits to split and are copied as fmt
    // writes them.
    if (!std::isfinite(value) || value == 0.0) {
        return Copy(first, last, shortest);
    }
    const std::string_view magnitude = std::string_view(shortest).substr(std::signbit(value) ? 1 : 0);
    const Digits digits = DigitsOf(magnitude);
    const std::string scientific = Scientific(digits);
    const std::string fixed = Fixed(digits, std::abs(value));
    const std::string sign = std::signbit(value) ? "-" : "";
    // The sign stripped above is put back here. The shorter text wins, with fixed on a tie, as
    // std::to_chars chooses: "0.00125" (7 characters) beats "1.25e-03" (8), while 1e23 takes
    // "1e+23".
    return Copy(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

std::to_chars_result DoubleToChars(char* first, char* last, double value, std::chars_format format, int precision)
{
    // Scientific and fixed map to fmt's e and f specs, and any other format maps to g, each with
    // the given precision.
    switch (format) {
    case std::chars_format::scientific:
        return Copy(first, last, fmt::format("{:.{}e}", value, precision));
    case std::chars_format::fixed:
        return Copy(first, last, fmt::format("{:.{}f}", value, precision));
    default:
        return Copy(first, last, fmt::format("{:.{}g}", value, precision));
    }
}

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value)
{
    double read = 0.0;
    const fast_float::from_chars_result result = fast_float::from_chars(first, last, read);
    if (result.ec != std::errc{}) {
        return {result.ptr, result.ec};
    }
    // Only the matched text is examined: its mantissa before any exponent, and whether it spells
    // an infinity.
    const std::string_view text(first, static_cast<std::size_t>(result.ptr - first));
    const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
    const bool nonzeroDigits = mantissa.find_first_of("123456789") != std::string_view::npos;
    const bool infinityText = text.find_first_of("iI") != std::string_view::npos;
    // An infinity read from finite digits is an overflow, and a zero read from nonzero digits is
    // an underflow. Both return result_out_of_range with ptr past the match and value unchanged.
    if ((std::isinf(read) && !infinityText) || (read == 0.0 && nonzeroDigits)) {
        return {result.ptr, std::errc::result_out_of_range};
    }
    value = read;
    return {result.ptr, std::errc{}};
}

} // namespace library_chars

#if defined(__cpp_lib_to_chars)

// Where the standard library has the floating-point overloads, the three public functions forward
// to them.
std::to_chars_result DoubleToChars(char* first, char* last, double value)
{
    return std::to_chars(first, last, value);
}

std::to_chars_result DoubleToChars(char* first, char* last, double value, std::chars_format format, int precision)
{
    return std::to_chars(first, last, value, format, precision);
}

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value)
{
    return std::from_chars(first, last, value);
}

#else

// Otherwise the fmt and fast_float versions give the same texts and values.
std::to_chars_result DoubleToChars(char* first, char* last, double value)
{
    return library_chars::DoubleToChars(first, last, value);
}

std::to_chars_result DoubleToChars(char* first, char* last, double value, std::chars_format format, int precision)
{
    return library_chars::DoubleToChars(first, last, value, format, precision);
}

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value)
{
    return library_chars::DoubleFromChars(first, last, value);
}

#endif

} // namespace feedzone
