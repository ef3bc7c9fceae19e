/*
 * Gives each arithmetic fault kind its wording and builds the Fault message from it, so an
 * overflow's message reads "arithmetic fault: overflow".
 */
#include "model/arithmetic_fault.h"

#include <string>

namespace feedzone {

std::string_view ArithmeticFaultKindName(ArithmeticFaultKind kind)
{
    switch (kind) {
    case ArithmeticFaultKind::DivisionByZero:
        return "division by zero";
    case ArithmeticFaultKind::Overflow:
        return "overflow";
    case ArithmeticFaultKind::InvalidOperation:
        break;
    }
    // InvalidOperation, and any value outside the enum's three, reads as "invalid operation".
    return "invalid operation";
}

ArithmeticFault::ArithmeticFault(ArithmeticFaultKind kind, FaultSite site)
    : Fault("arithmetic fault: " + std::string(ArithmeticFaultKindName(kind))), m_kind(kind), m_site(site)
{
}

} // namespace feedzone
