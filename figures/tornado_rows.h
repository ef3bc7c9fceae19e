// What a tornado chart of the sensitivity shows for one case, worked out without
// any drawing, for feedzone-cli's plot and the page alike: one row per
// parameter, the largest swing first, each a bar from the base output to the
// output at p(1 - r) and one to the output at p(1 + r), a side that faults or
// lies outside the physical range marked; and the span of outputs to show.
#pragma once

#include "analysis/sensitivity.h"
#include "figures/plot_ranges.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace feedzone {

// How a side's bar is drawn: plain, marked as outside the physical range, or,
// without an output, as a fault.
enum class TornadoEnd { Inside, OutsideRange, Fault };

struct TornadoSide {
    double value = 0.0;       // the parameter there
    std::optional<double> Q;  // the case's output; none where the case faults
    TornadoEnd end = TornadoEnd::Inside;
};

struct TornadoRow {
    std::size_t parameter = 0; // index into kParameters
    TornadoSide low;
    TornadoSide high;
    double swing = 0.0;  // Swing() of the case
    double anchor = 0.0; // where both bars start: the base output, or without one the middle of the sides' outputs
};

struct TornadoChart {
    std::size_t caseIndex = 0;
    double change = 0.0;
    std::optional<double> base; // the case's output at the base set, the chart's axis
    bool baseOutsideRange = false; // the base set lies outside the physical range
    std::vector<TornadoRow> rows; // the largest swing first
    OutputRange outputs;          // the base and every side's output, a little widened
};

// The bars' colours: the side below the base value and the side above it.
inline constexpr PlotColor kTornadoLowColor{0x1f, 0x77, 0xb4};
inline constexpr PlotColor kTornadoHighColor{0xff, 0x7f, 0x0e};

// The share of the outputs' span added to each side, so that no bar ends on the frame.
inline constexpr double kTornadoMargin = 0.05;

TornadoChart MakeTornadoChart(const Sensitivity& sensitivity, std::size_t caseIndex);

} // namespace feedzone
