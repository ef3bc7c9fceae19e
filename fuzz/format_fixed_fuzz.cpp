// Property harness for FormatFixed. For any finite double, every precision P from 4
// to 7 and every count N of decimals from 1 to 3 (the range the report uses), the
// text must have the report's number grammar, take the exponent form exactly when
// the rounded integer part needs more than P digits, and read back within half a
// unit of its last kept place of the value's 18-digit string, a tie rounded away
// from zero. Input: 8 bytes of the double, a byte choosing P and N (3 (P - 4) +
// N - 1, modulo 12), a byte choosing the separator ("," for a comma).
#include "fuzz/exact_decimal.h"
#include "fuzz/fuzz_check.h"
#include "run/format_fixed.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using feedzone::fuzz::Decimal;
using feedzone::fuzz::DoubleText;
using feedzone::fuzz::FuzzCheck;
using feedzone::fuzz::QuotedBytes;

struct ShownNumber {
    bool negative = false;
    Decimal magnitude;
    bool exponentForm = false;
};

bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "-"? digit 1-9, then the separator and digits not ending in 0, "E", the exponent
// with at least N digits and no leading zero beyond them.
std::optional<ShownNumber> ParseExponentForm(std::string_view body, char separator, int decimals)
{
    const std::size_t e = body.find('E');
    const std::string_view mantissa = body.substr(0, e);
    const std::string_view exponent = body.substr(e + 1);
    if (mantissa.empty() || mantissa[0] < '1' || mantissa[0] > '9') {
        return std::nullopt;
    }
    std::string digits(1, mantissa[0]);
    if (mantissa.size() > 1) {
        const std::string_view fraction = mantissa.substr(2);
        if (mantissa[1] != separator || fraction.empty() || !AllDigits(fraction) || fraction.back() == '0') {
            return std::nullopt;
        }
        digits += fraction;
    }
    const auto minimumWidth = static_cast<std::size_t>(decimals);
    if (exponent.size() < minimumWidth || exponent.size() > 4 || !AllDigits(exponent) ||
        (exponent.size() > minimumWidth && exponent[0] == '0')) {
        return std::nullopt;
    }
    int power = 0;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), power);
    ShownNumber shown;
    shown.magnitude = feedzone::fuzz::MakeDecimal(digits, power - static_cast<int>(digits.size() - 1));
    shown.exponentForm = true;
    return shown;
}

// "-"? an integer part without leading zeros, the separator, exactly N digits.
std::optional<ShownNumber> ParseFixedForm(std::string_view body, char separator, int decimals)
{
    const std::size_t point = body.find(separator);
    if (point == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view integerPart = body.substr(0, point);
    const std::string_view fraction = body.substr(point + 1);
    if (integerPart.empty() || !AllDigits(integerPart) || (integerPart.size() > 1 && integerPart[0] == '0') ||
        fraction.size() != static_cast<std::size_t>(decimals) || !AllDigits(fraction)) {
        return std::nullopt;
    }
    ShownNumber shown;
    shown.magnitude = feedzone::fuzz::MakeDecimal(std::string(integerPart) + std::string(fraction), -decimals);
    return shown;
}

std::optional<ShownNumber> ParseShown(std::string_view text, char separator, int decimals)
{
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view body = text.substr(negative ? 1 : 0);
    std::optional<ShownNumber> shown = body.find('E') != std::string_view::npos
                                           ? ParseExponentForm(body, separator, decimals)
                                           : ParseFixedForm(body, separator, decimals);
    if (shown) {
        shown->negative = negative;
    }
    return shown;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(double)) {
        return 0;
    }
    double value = 0.0;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value)) {
        return 0;
    }
    const int choice = size > 8 ? data[8] % 12 : 0;
    const int precision = 4 + choice / 3;
    const int decimals = 1 + choice % 3;
    const char separator = size > 9 && data[9] == ',' ? ',' : '.';

    const std::string text = feedzone::FormatFixed(value, precision, decimals, separator);
    const auto account = [&](std::string_view what) {
        return [&, what] {
            return "FormatFixed(" + DoubleText(value) + ", P " + std::string(1, static_cast<char>('0' + precision)) +
                   ", N " + std::string(1, static_cast<char>('0' + decimals)) + ", '" + std::string(1, separator) +
                   "') gave " + QuotedBytes(text) + ": " + std::string(what);
        };
    };

    const std::optional<ShownNumber> shown = ParseShown(text, separator, decimals);
    FuzzCheck(shown.has_value(), account("not in the number grammar"));

    const Decimal& magnitude = shown->magnitude;
    const bool shownZero = magnitude.digits.empty();
    FuzzCheck(shown->negative == (!shownZero && std::signbit(value)), account("sign does not match the value"));
    FuzzCheck(shown->exponentForm == (feedzone::fuzz::Compare(magnitude, feedzone::fuzz::PowerOfTen(precision)) >= 0),
              account("exponent form used although the integer part fits P digits, or not used when it does not"));
    if (value == 0.0) {
        FuzzCheck(shownZero, account("zero not written as the zero text"));
        return 0;
    }

    const Decimal rounded18 = feedzone::fuzz::RoundToSignificantDigits(feedzone::fuzz::ExactMagnitude(value), 18);
    const int unitPlace = std::max(-decimals, feedzone::fuzz::DigitsBeforePoint(rounded18) - precision);
    FuzzCheck(shownZero || magnitude.exponent >= unitPlace, account("shows a digit below the last kept place"));
    const int error = feedzone::fuzz::Compare(
        feedzone::fuzz::Doubled(feedzone::fuzz::AbsoluteDifference(magnitude, rounded18)),
        feedzone::fuzz::PowerOfTen(unitPlace));
    FuzzCheck(error <= 0, account("differs from the 18-digit value by more than half a unit of the last kept place"));
    FuzzCheck(error < 0 || feedzone::fuzz::Compare(magnitude, rounded18) > 0,
              account("a tie on the 18-digit string not rounded away from zero"));
    return 0;
}
