// The histogram of an uncertainty run: one case's outputs over the completed
// samples as bars, with P5, P50 and P95 marked by vertical lines labelled with
// their values, drawn with Qt Charts in the sweep plot's look into a PNG or SVG
// file without any display.
#pragma once

#include "cli/plot/plot_format.h"
#include "figures/uncertainty_histogram.h"
#include "cli/program/text_files.h"

#include <cstddef>
#include <optional>
#include <string>

namespace feedzone::cli {

std::optional<FileFailure> WriteUncertaintyPlot(const std::string& fileName, PlotFormat format, std::size_t caseIndex,
                                                const Histogram& histogram);

} // namespace feedzone::cli
