// Parameters shared by the command-line program's tests.
#pragma once

#include "model/operating_parameters.h"

#include <functional>

namespace feedzone::cli::test {

inline OperatingParameters DefaultParameters()
{
    return {6.5, 1.4, 8.0, 6.5, 0.65, 52.0, 1000.0, 0.25, 0.75, 0.25};
}

inline OperatingParameters DefaultParametersWith(const std::function<void(OperatingParameters&)>& change)
{
    OperatingParameters params = DefaultParameters();
    change(params);
    return params;
}

} // namespace feedzone::cli::test
