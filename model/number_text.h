// Numbers as text, the same in every locale: the shortest text with "." that
// reads back to the same double ("inf" and "nan" for the values that are no
// numbers), and the decimal digits of a count.
#pragma once

#include <cstdint>
#include <string>

namespace feedzone {

std::string ShortestNumberText(double value);
void AppendShortestNumber(std::string& out, double value);

std::string CountText(std::uintmax_t count);
std::string IntegerText(std::intmax_t value);

} // namespace feedzone
