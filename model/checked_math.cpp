#include "model/checked_math.h"

namespace feedzone::checked {

void Raise(ArithmeticFaultKind kind) { throw ArithmeticFault(kind); }

} // namespace feedzone::checked
