// Expectations shared by the model tests; the parameters come from the shared support.
#pragma once

#include "model/arithmetic_fault.h"
#include "model/operating_parameters.h"
#include "tests/support/default_parameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace feedzone::test {

// Runs the computation and checks that it raises an arithmetic fault of the kind,
// and at the site where one is given.
inline void ExpectArithmeticFault(const std::function<void()>& computation, ArithmeticFaultKind kind,
                                  std::optional<FaultSite> site = std::nullopt)
{
    try {
        computation();
        ADD_FAILURE() << "no fault raised, expected " << ArithmeticFaultKindName(kind);
    } catch (const ArithmeticFault& fault) {
        EXPECT_EQ(fault.Kind(), kind) << "raised " << ArithmeticFaultKindName(fault.Kind()) << ", expected "
                                      << ArithmeticFaultKindName(kind);
        if (site) {
            EXPECT_EQ(fault.Site(), *site) << "raised at site " << static_cast<int>(fault.Site());
        }
    }
}

} // namespace feedzone::test
