// Exact non-negative decimal numbers for checking number texts: the exact value of
// a double, rounding to a number of significant digits, and the comparisons and
// differences that a bound on a rounding error needs.
#pragma once

#include <string>

namespace feedzone::fuzz {

// digits × 10^exponent; digits has no leading or trailing zeros, empty for zero.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal MakeDecimal(std::string digits, int exponent);
Decimal PowerOfTen(int exponent);

// The exact value of the magnitude of a finite double.
Decimal ExactMagnitude(double value);

// Rounded to the nearest number of at most `count` significant digits, ties to an
// even last digit.
Decimal RoundToSignificantDigits(const Decimal& value, int count);

// For a value that is not zero: the E with 10^(E-1) <= value < 10^E.
int DigitsBeforePoint(const Decimal& value);

int Compare(const Decimal& left, const Decimal& right);
Decimal AbsoluteDifference(const Decimal& left, const Decimal& right);
Decimal Doubled(const Decimal& value);

} // namespace feedzone::fuzz
