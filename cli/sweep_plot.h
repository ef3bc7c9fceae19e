// The sweep plot: output of the four cases against the swept parameter, with the
// ranges where the window's run would be rejected or fault shaded and labelled,
// drawn with Qt Charts into a PNG or SVG file without any display.
#pragma once

#include "cli/sweep.h"
#include "cli/text_files.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace feedzone::cli {

enum class PlotFormat { Png, Svg };

// From the file name's extension, ".png" or ".svg" in any letter case.
std::optional<PlotFormat> PlotFormatOf(std::string_view fileName);

std::optional<FileFailure> WriteSweepPlot(const std::string& fileName, PlotFormat format,
                                          std::size_t parameter, const std::vector<SweepPoint>& points);

} // namespace feedzone::cli
