// How a harness reports a broken property: it writes an account of the input and
// of what went wrong to standard error and aborts, so that libFuzzer (or the
// corpus replay) keeps the input and fails.
#pragma once

#include <string>
#include <string_view>

namespace feedzone::fuzz {

[[noreturn]] void FuzzFailure(std::string_view account);

// describe is only called when the property does not hold.
template <typename Describe>
void FuzzCheck(bool holds, Describe&& describe)
{
    if (!holds) {
        FuzzFailure(describe());
    }
}

// A double as its shortest round-trip text and its bit pattern.
std::string DoubleText(double value);

// A byte string in double quotes with every byte outside printable ASCII escaped.
std::string QuotedBytes(std::string_view bytes);

} // namespace feedzone::fuzz
