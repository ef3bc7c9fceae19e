// The colours of an operating map, in every front end that draws one: the
// perceptually uniform viridis scale for the quantity, and greys for the points
// where the run faults, is rejected, or ends outside the physical range.
#pragma once

#include "analysis/operating_map.h"
#include "figures/plot_ranges.h"

#include <array>
#include <cstddef>

namespace feedzone {

inline constexpr std::size_t kViridisColors = 256;

// The colour of t from 0 (dark blue) to 1 (yellow); t outside is taken at the
// nearer end.
PlotColor ViridisColor(double t);

inline constexpr PlotColor kMapFaultGrey{0x5a, 0x5a, 0x5a};
inline constexpr PlotColor kMapRejectedGrey{0x96, 0x96, 0x96};
inline constexpr PlotColor kMapOutsideRangeGrey{0xcd, 0xcd, 0xcd};

// A point's colour: its class's grey, or for an ok point the colour of its
// value between low and high.
PlotColor MapPointColor(SetClass pointClass, double value, double low, double high);

} // namespace feedzone
