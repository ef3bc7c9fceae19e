// Double arithmetic of the model that raises ArithmeticFault instead of yielding an
// infinity or a NaN. Operands are always finite, so each check looks at one result.
#pragma once

#include "model/arithmetic_fault.h"

#include <cmath>

namespace feedzone::checked {

[[noreturn, gnu::cold]] void Raise(ArithmeticFaultKind kind);

inline double Finite(double result)
{
    if (std::isinf(result)) [[unlikely]] {
        Raise(ArithmeticFaultKind::Overflow);
    }
    return result;
}

inline double Add(double a, double b) { return Finite(a + b); }

inline double Sub(double a, double b) { return Finite(a - b); }

inline double Mul(double a, double b) { return Finite(a * b); }

// A zero divisor (either sign) is a division by zero, or an invalid operation for 0/0.
inline double Div(double a, double b)
{
    if (b == 0.0) [[unlikely]] {
        Raise(a == 0.0 ? ArithmeticFaultKind::InvalidOperation : ArithmeticFaultKind::DivisionByZero);
    }
    return Finite(a / b);
}

// The square root of -0 is -0; only a value below zero is invalid.
inline double Sqrt(double x)
{
    if (x < 0.0) [[unlikely]] {
        Raise(ArithmeticFaultKind::InvalidOperation);
    }
    return std::sqrt(x);
}

// The logarithm of zero is a division by zero, that of a negative value invalid.
inline double Log(double x)
{
    if (x <= 0.0) [[unlikely]] {
        Raise(x == 0.0 ? ArithmeticFaultKind::DivisionByZero : ArithmeticFaultKind::InvalidOperation);
    }
    return std::log(x);
}

inline double Tan(double x) { return Finite(std::tan(x)); }

} // namespace feedzone::checked
