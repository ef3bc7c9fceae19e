// GoogleTest shows a broken condition by its text.
#pragma once

#include "analysis/physical_range.h"

#include <ostream>

namespace feedzone {

inline void PrintTo(const RangeViolation& violation, std::ostream* out)
{
    *out << RangeConditionText(violation);
}

} // namespace feedzone
