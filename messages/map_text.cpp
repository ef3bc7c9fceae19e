/*
 * Builds the one-line messages for an operating-map request that cannot be computed. Each argument
 * is named through the front end's MapAxisNames, and a single axis's range faults reuse the
 * wording of RangeFaultText.
 */
#include "messages/map_text.h"

#include "model/number_text.h"
#include "model/parameter_table.h"

#include <variant>

namespace feedzone {

std::string MapStepsFaultText(std::string_view stepsName)
{
    // The bounds come from kMinSweepSteps and kMaxSweepSteps, so the text follows any change to
    // those constants.
    return std::string(stepsName) + " must be a whole number from " + CountText(kMinSweepSteps) + " to " +
           CountText(kMaxSweepSteps);
}

std::string MapRequestFaultText(const MapRequestFault& fault, const MapRequest& request,
                                const std::array<MapAxisNames, kMapAxes>& names)
{
    if (std::holds_alternative<MapSameParameter>(fault)) {
        return std::string(names[0].parameter) + " and " + std::string(names[1].parameter) +
               " must be two different parameters, not both " +
               std::string(kParameters[request.axes[0].parameter].optionName);
    }
    // Any fault that is not MapSameParameter is taken as an axis fault; axisFault.axis indexes
    // names, so it must be below kMapAxes.
    const MapAxisFault& axisFault = std::get<MapAxisFault>(fault);
    const MapAxisNames& axis = names[axisFault.axis];
    switch (axisFault.fault) {
    case SweepRequestFault::StepsOutOfRange:
        return MapStepsFaultText(axis.steps);
    case SweepRequestFault::LogarithmicEndNotPositive:
        return RangeFaultText(RequestFault::LogarithmicEnds, axis.range);
    case SweepRequestFault::EqualEnds:
        break;
    }
    // EqualEnds leaves the switch and is worded here as ends that must differ.
    return RangeFaultText(RequestFault::EqualEnds, axis.range);
}

} // namespace feedzone
