// Parameters and expectations shared by the model tests.
#pragma once

#include "model/arithmetic_fault.h"
#include "model/operating_parameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace feedzone::test {

inline OperatingParameters DefaultParameters() { return {6.5, 1.4, 8.0, 6.5, 0.65, 52.0, 1000.0, 0.25, 0.75, 0.25}; }

// Default parameters with one change applied.
inline OperatingParameters DefaultParametersWith(const std::function<void(OperatingParameters&)>& change)
{
    OperatingParameters params = DefaultParameters();
    change(params);
    return params;
}

// Runs the computation and checks that it raises an arithmetic fault of the kind.
inline void ExpectArithmeticFault(const std::function<void()>& computation, ArithmeticFaultKind kind)
{
    try {
        computation();
        ADD_FAILURE() << "no fault raised, expected " << ArithmeticFaultKindName(kind);
    } catch (const ArithmeticFault& fault) {
        EXPECT_EQ(fault.Kind(), kind) << "raised " << ArithmeticFaultKindName(fault.Kind()) << ", expected "
                                      << ArithmeticFaultKindName(kind);
    }
}

} // namespace feedzone::test
