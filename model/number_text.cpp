#include "model/number_text.h"

#include "model/double_chars.h"
#include "model/operating_parameters.h"

#include <array>
#include <charconv>
#include <system_error>

namespace feedzone {

namespace {

// Thirty-two characters hold every double in its shortest form and every
// integer of 64 bits, so no conversion runs out of room.
using NumberBuffer = std::array<char, 32>;

template <typename Value>
void AppendChars(std::string& out, Value value)
{
    NumberBuffer buffer; // filled by to_chars as far as it reports
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

void AppendChars(std::string& out, double value)
{
    NumberBuffer buffer; // filled as far as the conversion reports
    const auto result = DoubleToChars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// What follows the exponent mark of a text that ReadDecimalNumber read: a
// sign at most, then digits or the closing blanks.
bool ExponentWithoutDigits(std::string_view text)
{
    const std::size_t mark = text.find_first_of("eE");
    if (mark == std::string_view::npos) {
        return false;
    }
    std::size_t next = mark + 1;
    if (next < text.size() && (text[next] == '+' || text[next] == '-')) {
        ++next;
    }
    return next == text.size() || text[next] < '0' || text[next] > '9';
}

bool NonzeroMantissa(std::string_view text)
{
    return text.substr(0, text.find_first_of("eE")).find_first_of("123456789") != std::string_view::npos;
}

} // namespace

std::string ShortestNumberText(double value)
{
    std::string text;
    AppendChars(text, value);
    return text;
}

void AppendShortestNumber(std::string& out, double value)
{
    AppendChars(out, value);
}

std::string CountText(std::uintmax_t count)
{
    std::string text;
    AppendChars(text, count);
    return text;
}

std::string IntegerText(std::intmax_t value)
{
    std::string text;
    AppendChars(text, value);
    return text;
}

std::optional<double> ReadNumberText(std::string_view text, char decimalSeparator)
{
    const std::optional<double> value = ReadDecimalNumber(text, decimalSeparator);
    if (!value || ExponentWithoutDigits(text) || (*value == 0.0 && NonzeroMantissa(text))) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ReadNumberTextWithPointOr(std::string_view text, char otherSeparator)
{
    if (const std::optional<double> value = ReadNumberText(text, '.')) {
        return value;
    }
    return otherSeparator == '.' ? std::nullopt : ReadNumberText(text, otherSeparator);
}

std::optional<std::uint64_t> ReadWholeNumber(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace feedzone
