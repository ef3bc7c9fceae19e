// The default parameters with one change applied, for tests that vary one value.
#pragma once

#include "model/operating_parameters.h"
#include "model/parameter_table.h"

#include <functional>

namespace feedzone::test {

inline OperatingParameters DefaultParameters()
{
    return kDefaultParameters;
}

inline OperatingParameters DefaultParametersWith(const std::function<void(OperatingParameters&)>& change)
{
    OperatingParameters params = kDefaultParameters;
    change(params);
    return params;
}

} // namespace feedzone::test
