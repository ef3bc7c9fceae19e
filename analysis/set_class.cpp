/*
 * Sorts a set's run into a class: a fault or a negative Case 1 ending decides first, and only an
 * Ok ending is split by its range code.
 */
#include "analysis/set_class.h"

namespace feedzone {

SetClass ClassOfSet(ModelEndingKind ending, std::uint8_t rangeCode)
{
    switch (ending) {
    case ModelEndingKind::Fault:
        return SetClass::Faulted;
    case ModelEndingKind::Case1Negative:
        return SetClass::Rejected;
    case ModelEndingKind::Ok:
        break;
    }
    // Any nonzero code counts as outside.
    return rangeCode == 0 ? SetClass::Completed : SetClass::OutsideRange;
}

} // namespace feedzone
