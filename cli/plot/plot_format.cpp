/*
 * Picks a plot format from the extension after the last dot, lowercased byte by byte. A name with
 * no dot, or with any other extension, gives nothing.
 */
#include "cli/plot/plot_format.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace feedzone::cli {

std::optional<PlotFormat> PlotFormatOf(std::string_view fileName)
{
    // Only the last dot counts, so "map.data.SVG" gives Svg and "run.v2/plot" gives nothing.
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    std::string extension(fileName.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "png") {
        return PlotFormat::Png;
    }
    if (extension == "svg") {
        return PlotFormat::Svg;
    }
    return std::nullopt;
}

} // namespace feedzone::cli
