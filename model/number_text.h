// Numbers as text, the same in every locale: the shortest text with "." that
// reads back to the same double ("inf" and "nan" for the values that are no
// numbers), and the decimal digits of a count; and the reading of the numbers
// typed into feedzone-cli, a batch file and the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace feedzone {

std::string ShortestNumberText(double value);
void AppendShortestNumber(std::string& out, double value);

std::string CountText(std::uintmax_t count);
std::string IntegerText(std::intmax_t value);

// The window's reading rule (ReadDecimalNumber) with two refusals the window
// does not make: an exponent needs a digit ("1e", "1e+" and "1E-" are no
// numbers), and a number with a nonzero digit that rounds to zero lies beyond
// the double range as one that rounds to infinity does ("1e-400" as "1e309").
// A denormal that is not zero reads ("4.9e-324", "1e-310"); a text of zeros
// reads as zero of its sign ("0e5", "-0.000").
std::optional<double> ReadNumberText(std::string_view text, char decimalSeparator);

// The same rule with "." as decimal separator, and also with another one (the
// locale's, or "," where a front end takes both). A text holds one separator at
// most, so the two readings never give different values.
std::optional<double> ReadNumberTextWithPointOr(std::string_view text, char otherSeparator);

// A whole number of decimal digits alone, without blanks or sign, that fits 64
// bits: a count of steps or samples, or a seed.
std::optional<std::uint64_t> ReadWholeNumber(std::string_view text);

} // namespace feedzone
