// The sweep plot: output of the four cases against the swept parameter, with the
// ranges where the window's run would be rejected or fault, or complete outside
// the physical range, shaded and labelled, drawn with Qt Charts into a PNG or
// SVG file without any display.
#pragma once

#include "analysis/sweep.h"
#include "cli/plot/plot_ranges.h"
#include "cli/program/text_files.h"
#include "run/evaluation.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace feedzone::cli {

enum class PlotFormat { Png, Svg };

struct PlotColor {
    int red;
    int green;
    int blue;
    int alpha = 255;
};

inline constexpr std::array<PlotColor, 4> kCaseColors{{
    {0x1f, 0x77, 0xb4},
    {0x2c, 0xa0, 0x2c},
    {0xff, 0x7f, 0x0e},
    {0x94, 0x67, 0xbd},
}};
inline constexpr PlotColor kRejectedShade{0xf2, 0xc1, 0x4e, 110};
inline constexpr PlotColor kFaultShade{0xd6, 0x27, 0x28, 70};
inline constexpr PlotColor kOutsideRangeShade{0x17, 0xbe, 0xcf, 70};

// The label of a shaded range, as "case 1 negative: run rejected" or "outside
// the physical range: 0 < phi_1 < 90 deg".
std::string ShadedRangeLabel(const ShadedRange& range);

// From the file name's extension, ".png" or ".svg" in any letter case.
std::optional<PlotFormat> PlotFormatOf(std::string_view fileName);

std::optional<FileFailure> WriteSweepPlot(const std::string& fileName, PlotFormat format,
                                          std::size_t parameter, const PlotData& data);

} // namespace feedzone::cli
