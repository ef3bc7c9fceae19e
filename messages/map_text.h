// The words for an operating map that cannot be computed, with its arguments
// named as the front end names them: the command line's "FROM2" and "STEPS1",
// a function's "lo2" and "n1".
#pragma once

#include "analysis/operating_map.h"
#include "messages/request_text.h"

#include <array>
#include <string>
#include <string_view>

namespace feedzone {

// How a front end names one axis's arguments.
struct MapAxisNames {
    std::string_view parameter; // "P1", "p1"
    ArgumentNames range;        // its from, to and logarithmic spacing
    std::string_view steps;     // "STEPS1", "n1"
};

// "STEPS1 must be a whole number from 2 to 10000000".
std::string MapStepsFaultText(std::string_view stepsName);

// The fault of CheckMapRequest for a map of the given axes: "FROM2 and TO2
// must differ", "--log1 needs FROM1 and TO1 above 0", the steps' words, or "P1
// and P2 must be two different parameters, not both N".
std::string MapRequestFaultText(const MapRequestFault& fault, const MapRequest& request,
                                const std::array<MapAxisNames, kMapAxes>& names);

} // namespace feedzone
