/*
 * Converts optional numbers and range violations into the Python values of the package's dicts:
 * NumberOrNone gives a float or None, and ValidityOrNone a condition text or None.
 */
#include "python/module/values.h"

#include "analysis/physical_range.h"

#include <cmath>
#include <string_view>

namespace feedzone::python {

pybind11::object NumberOrNone(std::optional<double> value)
{
    if (!value || !std::isfinite(*value)) {
        return pybind11::none();
    }
    return pybind11::float_(*value);
}

pybind11::object ValidityOrNone(const std::optional<RangeViolation>& violation)
{
    if (!violation) {
        return pybind11::none();
    }
    return pybind11::str(std::string_view(RangeConditionText(*violation)));
}

} // namespace feedzone::python
