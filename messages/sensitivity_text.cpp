/*
 * Builds the one message for an unusable sensitivity change. The bounds are worded as a percentage
 * or a fraction according to the argument's percentage flag, and the user's text is quoted.
 */
#include "messages/sensitivity_text.h"

#include "messages/quoted_text.h"

namespace feedzone {

std::string ChangeFaultText(const ChangeArgument& argument, std::string_view given)
{
    const std::string_view bounds =
        argument.percentage ? " must lie above 0 and below 100 (a percentage, as 10%), not "
                            : " must lie above 0 and below 1 (a fraction, as 0.1), not ";
    return std::string(argument.name) + std::string(bounds) + QuotedText(given);
}

} // namespace feedzone
