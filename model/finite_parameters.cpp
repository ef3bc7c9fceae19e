/*
 * Checks each operating parameter listed in the parameter table before any formula runs, raising
 * an invalid-operation fault at the Parameters site on the first one that is not finite.
 */
#include "model/finite_parameters.h"

#include "model/checked_math.h"
#include "model/parameter_table.h"

#include <cmath>

namespace feedzone {

void RequireFiniteParameters(const OperatingParameters& params)
{
    for (const ParameterDescription& parameter : kParameters) {
        if (!std::isfinite(params.*parameter.field)) [[unlikely]] {
            throw ArithmeticFault(ArithmeticFaultKind::InvalidOperation, FaultSite::Parameters);
        }
    }
}

} // namespace feedzone
