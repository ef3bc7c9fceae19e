// The values of the package's dicts as feedzone-cli's JSON gives them: a
// number, or None where it does not exist or is not finite (JSON's null); a
// set's validity, None inside the physical range.
#pragma once

#include "analysis/physical_range.h"

#include <pybind11/pybind11.h>

#include <optional>

namespace feedzone::python {

pybind11::object NumberOrNone(std::optional<double> value);

pybind11::object ValidityOrNone(const std::optional<RangeViolation>& violation);

} // namespace feedzone::python
