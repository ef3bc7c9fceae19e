/*
 * Builds the two messages for outputs that would collide, taking each name already in the front
 * end's form. SameOutputFileText uses its names as given, while OutputIsInputText quotes both
 * through QuotedText.
 */
#include "messages/output_text.h"

#include "messages/quoted_text.h"

namespace feedzone {

std::string SameOutputFileText(std::string_view first, std::string_view second)
{
    return std::string(first) + " and " + std::string(second) + " are the same file: give each output a file of its own";
}

std::string OutputIsInputText(std::string_view output, std::string_view input)
{
    return "the output " + QuotedText(output) + " is the input file " + QuotedText(input) + ": choose another output";
}

} // namespace feedzone
