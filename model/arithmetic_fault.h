// The three arithmetic faults of the model. The first faulting operation in the
// order of the formulas decides the kind and the site; underflow and inexact
// results are no faults.
#pragma once

#include "model/fault.h"
#include "model/fault_site.h"

#include <string_view>

namespace feedzone {

enum class ArithmeticFaultKind { DivisionByZero, InvalidOperation, Overflow };

// "division by zero", "invalid operation" or "overflow".
std::string_view ArithmeticFaultKindName(ArithmeticFaultKind kind);

class ArithmeticFault : public Fault {
public:
    explicit ArithmeticFault(ArithmeticFaultKind kind, FaultSite site = FaultSite::Unnamed);
    ArithmeticFaultKind Kind() const noexcept { return m_kind; }
    FaultSite Site() const noexcept { return m_site; }

    // The innermost named step a fault passes through names it; outer ones leave it.
    void NameSite(FaultSite site) noexcept
    {
        if (m_site == FaultSite::Unnamed) {
            m_site = site;
        }
    }

private:
    ArithmeticFaultKind m_kind;
    FaultSite m_site;
};

} // namespace feedzone
