// FormatFixed: a double in, its report text out. The system's one rule for
// turning a number into text: 18 significant digits, half-up rounding to at most
// `precision` digits and `decimals` places, exponent form only for large values.
#pragma once

#include <string>

namespace feedzone {

// precision: significant digits the text may show; decimals: digits after the separator.
// Throws std::invalid_argument for a value that is not finite.
std::string FormatFixed(double value, int precision, int decimals, char decimalSeparator);

} // namespace feedzone
