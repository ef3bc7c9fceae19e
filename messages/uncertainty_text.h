// The words of an uncertainty run's question: the names of the distributions,
// and why a distribution or a request cannot be used, the same in every front
// end, with the few arguments named as each front end names them ("--samples",
// "samples").
#pragma once

#include "analysis/uncertainty.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace feedzone {

// In the order of DistributionKind, as the command line, the JSON and Python name them.
inline constexpr std::array<std::string_view, kDistributionKinds> kDistributionNames{"uniform", "triangular",
                                                                                      "normal"};

// "uniform:LO:HI", "triangular:LO:MODE:HI", "normal:MEAN:SD".
inline constexpr std::array<std::string_view, kDistributionKinds> kDistributionForms{
    "uniform:LO:HI", "triangular:LO:MODE:HI", "normal:MEAN:SD"};

std::optional<DistributionKind> DistributionKindNamed(std::string_view name);

// "uniform 0.6 to 0.9", "triangular 0.6, 0.75, 0.9", "normal 0.75 sd 0.05".
std::string DistributionText(const Distribution& distribution);

// How a front end names the arguments of the request.
struct UncertaintyArgumentNames {
    std::string_view vary;    // "--vary", "vary"
    std::string_view samples; // "--samples", "samples"
};

// "fbc: uniform needs LO below HI, not 0.9 and 0.6", "give at least one --vary
// PARAM=DIST", "--samples must be from 1 to 10000000", "fbc is varied twice".
std::string UncertaintyFaultText(const UncertaintyFault& fault, const UncertaintyRequest& request,
                                 const UncertaintyArgumentNames& names);

// "unknown parameter 'x' to vary: use D, H, LD, S, b, N, PR, fba, fbc, fs"
std::string UnknownVariedParameterText(std::string_view name);

// "fbc: unknown distribution 'gauss': use uniform:LO:HI, triangular:LO:MODE:HI or normal:MEAN:SD"
std::string UnknownDistributionText(std::size_t parameter, std::string_view name);

// "fbc: uniform takes 2 values (uniform:LO:HI), not 3"
std::string DistributionValueCountText(std::size_t parameter, DistributionKind kind, std::size_t given);

} // namespace feedzone
