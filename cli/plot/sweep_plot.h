// The sweep plot: output of the four cases against the swept parameter, with the
// ranges where the window's run would be rejected or fault, or complete outside
// the physical range, shaded and labelled, and under uncertainty each case's
// band from P5 to P95 around its median, drawn with Qt Charts into a PNG or SVG
// file without any display.
#pragma once

#include "analysis/sweep.h"
#include "cli/plot/plot_format.h"
#include "figures/plot_ranges.h"
#include "cli/program/text_files.h"
#include "run/evaluation.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace feedzone::cli {

std::optional<FileFailure> WriteSweepPlot(const std::string& fileName, PlotFormat format,
                                          std::size_t parameter, const PlotData& data);

} // namespace feedzone::cli
