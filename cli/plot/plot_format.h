// The picture formats of feedzone-cli's plots, told by a file name.
#pragma once

#include <optional>
#include <string_view>

namespace feedzone::cli {

enum class PlotFormat { Png, Svg };

// From the file name's extension, ".png" or ".svg" in any letter case.
std::optional<PlotFormat> PlotFormatOf(std::string_view fileName);

} // namespace feedzone::cli
