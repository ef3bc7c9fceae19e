#include "model/checked_math.h"

namespace feedzone::checked {

void Raise(ArithmeticFaultKind kind) { throw ArithmeticFault(kind); }

// With finite operands only a zero divisor or an overflow leaves the finite numbers.
void RaiseDivisionFault(double dividend, double divisor)
{
    if (divisor != 0.0) {
        Raise(ArithmeticFaultKind::Overflow);
    }
    Raise(dividend == 0.0 ? ArithmeticFaultKind::InvalidOperation : ArithmeticFaultKind::DivisionByZero);
}

} // namespace feedzone::checked
