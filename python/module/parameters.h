// The ten parameters as the package hands them over for one set, and the names
// its functions give the arguments of a range and a target.
#pragma once

#include "messages/request_text.h"
#include "model/operating_parameters.h"

#include <array>

namespace feedzone::python {

using ParameterValues = std::array<double, kParameterCount>;

// The values in the order of kParameters.
OperatingParameters ParameterSet(const ParameterValues& values);

inline constexpr ArgumentNames kArgumentNames{"lo", "hi", "log", "bulk_density", "target", "target_kg_h", '='};

} // namespace feedzone::python
