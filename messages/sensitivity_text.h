// The words for a change that the sensitivity cannot take, with the change named
// and scaled as the front end takes it: the command line's "--change" as a
// percentage, a function's "change" as a fraction.
#pragma once

#include <string>
#include <string_view>

namespace feedzone {

struct ChangeArgument {
    std::string_view name; // "--change", "change"
    bool percentage = false;
};

inline constexpr ChangeArgument kChangeAsPercentage{"--change", true};
inline constexpr ChangeArgument kChangeAsFraction{"change", false};

// "--change must lie above 0 and below 100 (a percentage, as 10%), not '150%'";
// given as the user wrote it.
std::string ChangeFaultText(const ChangeArgument& argument, std::string_view given);

} // namespace feedzone
