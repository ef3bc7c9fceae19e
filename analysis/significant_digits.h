// Limits handed to a user with a few significant digits, rounded to the side on
// which they still hold: a highest value down, a lowest value up. The result is
// the double that a text of those digits reads to, so the value shown is the
// value checked, and it prints as the short decimal it is.
#pragma once

namespace feedzone {

// The largest decimal of at most digits significant digits (1 to 17) whose double
// is not above value; 0 stays 0, an infinity or a NaN comes back as it is.
double RoundDownToSignificantDigits(double value, int digits);

// The smallest such decimal whose double is not below value; infinity where it
// lies beyond the largest double.
double RoundUpToSignificantDigits(double value, int digits);

} // namespace feedzone
