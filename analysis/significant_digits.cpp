#include "analysis/significant_digits.h"

#include "model/double_chars.h"
#include "model/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace feedzone {

namespace {

// mantissa * 10^exponent with mantissa of exactly `digits` digits.
struct Decimal {
    std::int64_t mantissa = 0;
    int exponent = 0;
};

std::int64_t PowerOfTen(int exponent)
{
    std::int64_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

// The decimal of `digits` digits nearest to a positive finite magnitude.
Decimal NearestDecimal(double magnitude, int digits)
{
    // "d.ddde-308" and its sign fit with room to spare.
    std::array<char, 32> text{};
    const char* const end =
        DoubleToChars(text.data(), text.data() + text.size(), magnitude, std::chars_format::scientific, digits - 1).ptr;
    const std::string_view scientific(text.data(), static_cast<std::size_t>(end - text.data()));
    const std::size_t exponentMark = scientific.find('e');
    Decimal decimal;
    for (const char c : scientific.substr(0, exponentMark)) {
        if (c != '.') {
            decimal.mantissa = decimal.mantissa * 10 + (c - '0');
        }
    }
    std::string_view exponentText = scientific.substr(exponentMark + 1);
    if (exponentText.front() == '+') {
        exponentText.remove_prefix(1);
    }
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), decimal.exponent);
    decimal.exponent -= digits - 1;
    return decimal;
}

// The double a text of the decimal reads to: infinity above the double range, 0
// below it.
double ToDouble(const Decimal& decimal)
{
    const std::string text = IntegerText(decimal.mantissa) + 'e' + IntegerText(decimal.exponent);
    double value = 0.0;
    const std::from_chars_result read = DoubleFromChars(text.data(), text.data() + text.size(), value);
    if (read.ec == std::errc::result_out_of_range) {
        return decimal.exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

// A positive finite magnitude rounded to `digits` digits, away from zero or toward it.
double RoundMagnitude(double magnitude, int digits, bool up)
{
    Decimal decimal = NearestDecimal(magnitude, digits);
    const double nearest = ToDouble(decimal);
    if (up ? nearest >= magnitude : nearest <= magnitude) {
        return nearest;
    }
    const std::int64_t lowest = PowerOfTen(digits - 1);
    if (up) {
        if (++decimal.mantissa == lowest * 10) {
            decimal.mantissa = lowest;
            ++decimal.exponent;
        }
    } else if (--decimal.mantissa < lowest) {
        decimal.mantissa = lowest * 10 - 1;
        --decimal.exponent;
    }
    return ToDouble(decimal);
}

double Round(double value, int digits, bool up)
{
    if (value == 0.0 || !std::isfinite(value)) {
        return value;
    }
    // Down for a negative value is away from zero.
    return value > 0.0 ? RoundMagnitude(value, digits, up) : -RoundMagnitude(-value, digits, !up);
}

} // namespace

double RoundDownToSignificantDigits(double value, int digits)
{
    return Round(value, digits, false);
}

double RoundUpToSignificantDigits(double value, int digits)
{
    return Round(value, digits, true);
}

} // namespace feedzone
