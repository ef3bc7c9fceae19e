/*
 * Throws each arithmetic fault kind, catches it through the Fault base, and checks that a
 * dynamic_cast recovers an ArithmeticFault still reporting the kind it was thrown with.
 */
#include "model/arithmetic_fault.h"
#include "model/fault.h"

#include <gtest/gtest.h>

namespace feedzone {
namespace {

TEST(ArithmeticFault, CarriesItsKind)
{
    for (const ArithmeticFaultKind kind :
         {ArithmeticFaultKind::DivisionByZero, ArithmeticFaultKind::InvalidOperation, ArithmeticFaultKind::Overflow}) {
        SCOPED_TRACE(ArithmeticFaultKindName(kind));
        try {
            throw ArithmeticFault(kind);
        } catch (const Fault& fault) {
            const auto* arithmetic = dynamic_cast<const ArithmeticFault*>(&fault);
            ASSERT_NE(arithmetic, nullptr);
            EXPECT_EQ(arithmetic->Kind(), kind);
        }
    }
}

} // namespace
} // namespace feedzone
