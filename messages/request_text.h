// The words for a sweep's or a solve's question that cannot be used, with the
// arguments named as the front end names them: the command line's "FROM" and
// "--target 80", a function's "lo" and "target=80".
#pragma once

#include "analysis/request_checks.h"

#include <string>
#include <string_view>

namespace feedzone {

struct ArgumentNames {
    std::string_view from;
    std::string_view to;
    std::string_view logarithmic;
    std::string_view bulkDensity;
    std::string_view target;
    std::string_view targetMass;
    char joiner = ' '; // between a name and its value: "--target 80", "target=80"
};

// The values of a solve's target as the user gave them; empty where not given.
struct TargetTexts {
    std::string_view target;
    std::string_view targetMass;
    std::string_view bulkDensity;
};

// "FROM and TO must differ", "--log needs FROM and TO above 0".
std::string RangeFaultText(RequestFault fault, const ArgumentNames& names);

// "--bulk-density must be a positive number, not '0'", the text quoted as
// QuotedText shows it.
std::string BulkDensityFaultText(const ArgumentNames& names, std::string_view given);

// Any fault of PlanSolve, as "give one target: --target Q (cm3/s) or
// --target-kg-h X with --bulk-density RHO" or "--target 1e-320 is closer to 0
// than the smallest output solve can resolve, ...".
std::string SolvePlanFaultText(const SolvePlanFault& fault, const ArgumentNames& names, const TargetTexts& given);

} // namespace feedzone
