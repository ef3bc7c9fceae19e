// A plot colour as CSS writes it: "rgba(31, 119, 180, 1)".
#pragma once

#include "figures/plot_ranges.h"

#include <string>

namespace feedzone::web {

inline std::string CssColour(const PlotColor& colour)
{
    return "rgba(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " +
           std::to_string(colour.blue) + ", " + std::to_string(colour.alpha / 255.0) + ")";
}

} // namespace feedzone::web
