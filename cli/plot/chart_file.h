// What the plots of feedzone-cli share, for the files that draw them: Qt's
// widget application on the offscreen platform, the colours and texts handed to
// Qt, an even axis with round ticks, and a chart drawn into a PNG or SVG file
// without any display.
#pragma once

#include "cli/plot/plot_format.h"
#include "cli/plot/plot_ranges.h"
#include "cli/program/text_files.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QApplication;
class QPainter;
class QValueAxis;

namespace feedzone::cli {

// The size every plot is drawn at.
inline constexpr int kPlotWidth = 1200;
inline constexpr int kPlotHeight = 600;

QColor ToQColor(const PlotColor& color);
QString ToQString(std::string_view text);

// An even axis with ticks at round values, labelled as finely as they lie.
QValueAxis* EvenAxis(double low, double high);

// Qt Charts needs a widget application; it runs on the offscreen platform
// unless the environment names another, and keeps Qt's own notes (such as a
// missing runtime folder) off standard error, where every line is the program's.
class OffscreenApplication {
public:
    OffscreenApplication();
    ~OffscreenApplication();

    OffscreenApplication(const OffscreenApplication&) = delete;
    OffscreenApplication& operator=(const OffscreenApplication&) = delete;

private:
    QtMessageHandler m_previousHandler;
    int m_argc = 1;
    std::array<char, 13> m_name{"feedzone-cli"};
    std::array<char*, 2> m_argv{m_name.data(), nullptr};
    std::unique_ptr<QApplication> m_application;
};

// Draws the picture in memory, on white, and writes it as one text, so that the
// file is replaced only by a complete picture. title names an SVG file's content.
std::optional<FileFailure> WriteChartFile(const std::string& fileName, PlotFormat format, const QString& title,
                                          const std::function<void(QPainter&)>& render);

} // namespace feedzone::cli
