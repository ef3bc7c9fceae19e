// The guard at the model's entry: every operating parameter must be a finite
// number before any formula uses it.
#pragma once

#include "model/operating_parameters.h"

namespace feedzone {

// Raises ArithmeticFault (invalid operation) when any of the ten values is an
// infinity or not a number; the checked arithmetic relies on finite operands.
void RequireFiniteParameters(const OperatingParameters& params);

} // namespace feedzone
