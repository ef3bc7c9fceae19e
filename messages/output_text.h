// The words for outputs that cannot be written as asked: two outputs of one
// command that would end in one file, and an output that is the file the
// command reads. Each output is named as the front end names it, such as
// "--csv 'map.csv'" or "standard output".
#pragma once

#include <string>
#include <string_view>

namespace feedzone {

// "--csv 'same.png' and --plot 'same.png' are the same file: give each output
// a file of its own".
std::string SameOutputFileText(std::string_view first, std::string_view second);

// "the output 'in.csv' is the input file 'in.csv': choose another output",
// both names quoted as given.
std::string OutputIsInputText(std::string_view output, std::string_view input);

} // namespace feedzone
