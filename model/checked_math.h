// Double arithmetic of the model that raises ArithmeticFault instead of yielding an
// infinity or a NaN. Operands are always finite, so each check looks at one result.
#pragma once

#include "model/arithmetic_fault.h"

#include <cmath>
#include <limits>
#include <utility>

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

// Raises the fault of a quotient of finite operands that is not finite.
[[noreturn, gnu::cold]] void RaiseDivisionFault(double dividend, double divisor);

// A zero divisor (either sign) is a division by zero, or an invalid operation for 0/0.
inline double Div(double a, double b)
{
    const double quotient = a / b;
    if (!(std::abs(quotient) <= std::numeric_limits<double>::max())) [[unlikely]] {
        RaiseDivisionFault(a, b);
    }
    return quotient;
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

// The arctangent of a finite value is always finite.
inline double Atan(double x) { return std::atan(x); }

// The value of a named step of the model; a fault raised within it is named by
// the step, unless a step within has named it already.
template <typename Compute>
double Named(FaultSite site, Compute&& compute)
{
    try {
        return compute();
    } catch (ArithmeticFault& fault) {
        fault.NameSite(site);
        throw;
    }
}

// The operations above as one type, for formulas written once for either arithmetic.
struct Arithmetic {
    template <typename Compute>
    static double Named(FaultSite site, Compute&& compute)
    {
        return checked::Named(site, std::forward<Compute>(compute));
    }
    static double Add(double a, double b) { return checked::Add(a, b); }
    static double Sub(double a, double b) { return checked::Sub(a, b); }
    static double Mul(double a, double b) { return checked::Mul(a, b); }
    static double Div(double a, double b) { return checked::Div(a, b); }
    static double Sqrt(double x) { return checked::Sqrt(x); }
    static double Log(double x) { return checked::Log(x); }
    static double Tan(double x) { return checked::Tan(x); }
    static double Atan(double x) { return checked::Atan(x); }
};

} // namespace feedzone::checked
