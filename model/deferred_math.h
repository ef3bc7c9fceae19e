// Double arithmetic of the model that raises nothing: a faulting operation's
// infinity or NaN runs on into every result that depends on it, so one look at
// the results tells whether any operation faulted. The checked arithmetic then
// finds which one; on results without a fault both give the same bits.
#pragma once

#include "model/fault_site.h"

#include <cmath>
#include <limits>

namespace feedzone::deferred {

// Where plain arithmetic would turn a non-finite value back into a finite one
// (a quotient by an infinity, the arctangent of an infinity), a NaN goes on.
struct Arithmetic {
    // Faults are found later by the checked arithmetic, which names the step.
    template <typename Compute>
    static double Named(FaultSite, Compute&& compute)
    {
        return compute();
    }
    static double Add(double a, double b) { return a + b; }
    static double Sub(double a, double b) { return a - b; }
    static double Mul(double a, double b) { return a * b; }
    static double Div(double a, double b)
    {
        return std::isfinite(b) ? a / b : std::numeric_limits<double>::quiet_NaN();
    }
    static double Sqrt(double x) { return std::sqrt(x); }
    static double Log(double x) { return std::log(x); }
    static double Tan(double x) { return std::tan(x); }
    static double Atan(double x)
    {
        return std::isfinite(x) ? std::atan(x) : std::numeric_limits<double>::quiet_NaN();
    }
};

} // namespace feedzone::deferred
