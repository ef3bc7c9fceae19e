// How the window's run of one parameter set ends, in four classes that make a
// partition of any collection of sets: completed inside the physical range, an
// arithmetic fault, the negative Case 1 output that rejects the run, or
// completed but outside the physical range. Maps colour their points by it,
// uncertainty runs count their samples by it.
#pragma once

#include "run/evaluation.h"

#include <cstdint>

namespace feedzone {

enum class SetClass : std::uint8_t { Completed, Faulted, Rejected, OutsideRange };

// From a set's ending and its RangeCode (0 inside the physical range).
SetClass ClassOfSet(ModelEndingKind ending, std::uint8_t rangeCode);

} // namespace feedzone
