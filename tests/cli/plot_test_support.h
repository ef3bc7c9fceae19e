// What the plot tests read back from a picture: the texts of an SVG file and
// the pixels of a colour in a PNG.
#pragma once

#include "figures/plot_ranges.h"

#include <QImage>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace feedzone::cli {

// The text of every <text> element of an SVG file, which must parse as XML.
std::vector<QString> SvgTexts(const std::string& path);

bool Contains(const std::vector<QString>& texts, std::string_view wanted);

// Pixels within a small distance of the colour drawn over white.
int CountPixelsNear(const QImage& image, const PlotColor& color);

} // namespace feedzone::cli
