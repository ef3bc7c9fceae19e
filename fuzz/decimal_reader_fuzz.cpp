// Differential harness for the decimal-number reader: the program's reader and
// the plain reference must accept and reject the same texts and read the same
// double, bit for bit. Input: one byte choosing the separator ("," for a comma,
// anything else for a point), then the text.
#include "fuzz/fuzz_check.h"
#include "fuzz/plain_decimal_reader.h"
#include "model/operating_parameters.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using feedzone::fuzz::DoubleText;
using feedzone::fuzz::FuzzCheck;
using feedzone::fuzz::QuotedBytes;

std::string Outcome(const std::optional<double>& value)
{
    return value ? "accepts " + DoubleText(*value) : std::string("rejects");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const char separator = data[0] == ',' ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::optional<double> expected = feedzone::fuzz::PlainReadDecimalNumber(text, separator);
    const std::optional<double> actual = feedzone::ReadDecimalNumber(text, separator);

    const auto account = [&] {
        return "decimal reader disagrees for text " + QuotedBytes(text) + " with separator '" +
               std::string(1, separator) + "': reader " + Outcome(actual) + ", reference " +
               Outcome(expected);
    };
    FuzzCheck(expected.has_value() == actual.has_value(), account);
    if (actual) {
        FuzzCheck(std::isfinite(*actual), account);
        FuzzCheck(std::bit_cast<std::uint64_t>(*actual) == std::bit_cast<std::uint64_t>(*expected), account);
    }
    return 0;
}
