// The three arithmetic faults of the model. The first faulting operation in the
// order of the formulas decides the kind; underflow and inexact results are no faults.
#pragma once

#include "model/fault.h"

#include <string_view>

namespace feedzone {

enum class ArithmeticFaultKind { DivisionByZero, InvalidOperation, Overflow };

// "division by zero", "invalid operation" or "overflow".
std::string_view ArithmeticFaultKindName(ArithmeticFaultKind kind);

class ArithmeticFault : public Fault {
public:
    explicit ArithmeticFault(ArithmeticFaultKind kind);
    ArithmeticFaultKind Kind() const noexcept { return m_kind; }

private:
    ArithmeticFaultKind m_kind;
};

} // namespace feedzone
