#include "model/number_text.h"

#include "model/double_chars.h"

#include <array>
#include <charconv>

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

} // namespace feedzone
