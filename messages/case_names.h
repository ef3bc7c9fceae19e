// The short names of the four conveying cases, as legends, tables and front ends
// in other languages show them; the report's note block keeps its own wording.
#pragma once

#include "model/conveying.h"

#include <array>
#include <string_view>

namespace feedzone {

// In the order of kConveyingCases.
inline constexpr std::array<std::string_view, kConveyingCases.size()> kCaseNames{
    "Case 1: full friction, pressure rise",
    "Case 2: no friction on either flight",
    "Case 3: no friction on the trailing flight",
    "Case 4: full friction, no pressure rise",
};

} // namespace feedzone
