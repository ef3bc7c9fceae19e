// Doubles to text and back as std::to_chars and std::from_chars convert them, in
// every locale: the shortest text that reads back to the same double, a given
// precision as printf writes it in the "C" locale, and the correctly rounded
// reading. A standard library without the floating-point overloads (the one
// WebAssembly is built against) gets the same texts from fmt's formatting and the
// same values from fast_float's reading, the library the standard's reading is
// built on; the tests hold that path against the standard's.
#pragma once

#include <charconv>

namespace feedzone {

std::to_chars_result DoubleToChars(char* first, char* last, double value);
std::to_chars_result DoubleToChars(char* first, char* last, double value, std::chars_format format, int precision);
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);

// The same three through fmt and fast_float, whichever library is at hand.
namespace library_chars {

std::to_chars_result DoubleToChars(char* first, char* last, double value);
std::to_chars_result DoubleToChars(char* first, char* last, double value, std::chars_format format, int precision);
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);

} // namespace library_chars

} // namespace feedzone
