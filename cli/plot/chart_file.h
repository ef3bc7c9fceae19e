// What every chart of feedzone-cli draws with: the picture's size, the colours
// and texts handed to Qt, and a chart's scene drawn into a PNG or SVG file,
// complete or not at all.
#pragma once

#include "cli/plot/plot_format.h"
#include "figures/plot_ranges.h"
#include "cli/program/text_files.h"

#include <QColor>
#include <QGraphicsScene>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QValueAxis;

namespace feedzone::cli {

inline constexpr int kChartWidth = 1200;
inline constexpr int kChartHeight = 600;

QColor ToQColor(const PlotColor& color);
QString ToQString(std::string_view text);

// An even axis with ticks at round values, labelled as finely as they lie.
QValueAxis* EvenAxis(double low, double high);

// Adds a series to the chart on both axes with its legend entry, the name
// escaped, as the legend shows rich text ("<" in a condition); a name already
// in names gets no second entry, and joins names otherwise.
void AttachSeries(QChart& chart, QAbstractSeries* series, const QString& name, QAbstractAxis* x, QAbstractAxis* y,
                  QStringList& names);

// The scene, whose chart is laid out at kChartWidth by kChartHeight, on white,
// drawn in memory and written as one text, so that the file is replaced only by
// a complete picture. title names an SVG file's picture.
std::optional<FileFailure> WriteChartFile(const std::string& fileName, PlotFormat format, const QString& title,
                                          QGraphicsScene& scene);

} // namespace feedzone::cli
