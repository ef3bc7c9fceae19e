#include "model/operating_parameters.h"

#include "model/double_chars.h"
#include "model/parameter_table.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace feedzone {
namespace {

// Exponent digits are taken while the exponent read so far is below this.
constexpr std::int64_t kExponentDigitLimit = 500;

// Decimal orders of magnitude outside which a value surely overflows a double or
// surely rounds to zero, so that the conversion need not see them.
constexpr std::int64_t kOverflowOrder = 309;
constexpr std::int64_t kZeroOrder = -325;

// A read number as sign, significant digits (no leading or trailing zeros) and
// the power of ten that scales the digits read as an integer.
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;
};

class DecimalScanner {
public:
    explicit DecimalScanner(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_pos == m_text.size(); }

    bool Take(char c)
    {
        if (AtEnd() || m_text[m_pos] != c) {
            return false;
        }
        ++m_pos;
        return true;
    }

    bool TakeDigit(int& digit)
    {
        if (AtEnd() || m_text[m_pos] < '0' || m_text[m_pos] > '9') {
            return false;
        }
        digit = m_text[m_pos++] - '0';
        return true;
    }

    void SkipBlanks()
    {
        while (Take(' ')) {
        }
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

void AppendMantissaDigit(DecimalNumber& number, int digit)
{
    if (digit != 0 || !number.digits.empty()) {
        number.digits += static_cast<char>('0' + digit);
    }
}

// Reads the mantissa; false when it holds neither a digit nor the separator.
bool ScanMantissa(DecimalScanner& scanner, char decimalSeparator, DecimalNumber& number)
{
    bool present = false;
    int digit = 0;
    while (scanner.TakeDigit(digit)) {
        AppendMantissaDigit(number, digit);
        present = true;
    }
    if (scanner.Take(decimalSeparator)) {
        present = true;
        while (scanner.TakeDigit(digit)) {
            AppendMantissaDigit(number, digit);
            --number.exponent;
        }
    }
    return present;
}

void ScanExponent(DecimalScanner& scanner, DecimalNumber& number)
{
    if (!scanner.Take('E') && !scanner.Take('e')) {
        return;
    }
    const bool negative = scanner.Take('-');
    if (!negative) {
        scanner.Take('+');
    }
    std::int64_t exponent = 0;
    int digit = 0;
    while (exponent < kExponentDigitLimit && scanner.TakeDigit(digit)) {
        exponent = exponent * 10 + digit;
    }
    number.exponent += negative ? -exponent : exponent;
}

std::optional<DecimalNumber> ScanDecimalNumber(std::string_view text, char decimalSeparator)
{
    DecimalScanner scanner(text);
    DecimalNumber number;
    scanner.SkipBlanks();
    number.negative = scanner.Take('-');
    if (!number.negative) {
        scanner.Take('+');
    }
    if (!ScanMantissa(scanner, decimalSeparator, number)) {
        return std::nullopt;
    }
    ScanExponent(scanner, number);
    scanner.SkipBlanks();
    if (!scanner.AtEnd()) {
        return std::nullopt;
    }
    while (!number.digits.empty() && number.digits.back() == '0') {
        number.digits.pop_back();
        ++number.exponent;
    }
    return number;
}

// Rounds the number to the nearest double; nothing when it lies beyond the
// double range, zero of the number's sign when it lies below the denormals.
std::optional<double> ToDouble(const DecimalNumber& number)
{
    const double zero = number.negative ? -0.0 : 0.0;
    if (number.digits.empty()) {
        return zero;
    }
    const std::int64_t order = number.exponent + static_cast<std::int64_t>(number.digits.size()) - 1;
    if (order >= kOverflowOrder) {
        return std::nullopt;
    }
    if (order <= kZeroOrder) {
        return zero;
    }
    std::string normalized;
    normalized.reserve(number.digits.size() + 24);
    if (number.negative) {
        normalized += '-';
    }
    normalized += number.digits;
    normalized += 'e';
    char exponentText[24];
    const auto written = std::to_chars(std::begin(exponentText), std::end(exponentText), number.exponent);
    normalized.append(exponentText, written.ptr);

    double value = 0.0;
    const char* const end = normalized.data() + normalized.size();
    const auto [ptr, ec] = DoubleFromChars(normalized.data(), end, value);
    if (ec == std::errc::result_out_of_range) {
        return order < 0 ? std::optional<double>(zero) : std::nullopt;
    }
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

ParameterTexts DefaultParameterTexts()
{
    ParameterTexts texts;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        texts[i] = kParameters[i].defaultText;
    }
    return texts;
}

std::optional<double> ReadDecimalNumber(std::string_view text, char decimalSeparator)
{
    const std::optional<DecimalNumber> number = ScanDecimalNumber(text, decimalSeparator);
    if (!number) {
        return std::nullopt;
    }
    return ToDouble(*number);
}

char DecimalSeparatorOf(std::string_view utf8DecimalPoint)
{
    return utf8DecimalPoint.size() == 1 ? utf8DecimalPoint.front() : '.';
}

ParameterReading ReadParameterTexts(const ParameterTexts& texts, char decimalSeparator)
{
    OperatingParameters params;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        const std::optional<double> value = ReadDecimalNumber(texts[i], decimalSeparator);
        if (!value) {
            return {std::nullopt, i};
        }
        params.*kParameters[i].field = *value;
    }
    return {params, 0};
}

} // namespace feedzone
