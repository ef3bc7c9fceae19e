// A second, deliberately plain reader of decimal-number texts, kept apart from the
// program's own: the shape by a walk over the characters, the value by exact
// integer arithmetic rounded once to the nearest double. Harnesses compare the two.
#pragma once

#include <optional>
#include <string_view>

namespace feedzone::fuzz {

std::optional<double> PlainReadDecimalNumber(std::string_view text, char decimalSeparator);

} // namespace feedzone::fuzz
