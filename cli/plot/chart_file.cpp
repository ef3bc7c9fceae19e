/*
 * Shared Qt helpers for the chart commands: colour and text conversion, even axes, a headless
 * application guard, and drawing a render callback into PNG or SVG bytes. Those bytes are written
 * to the file in one step. An OffscreenApplication must exist while anything is drawn. It limits
 * Qt messages to critical and fatal ones and puts the previous handler back when it is destroyed.
 * WriteChartFile draws in memory first, so a drawing that fails leaves the target file untouched.
 */
#include "cli/plot/chart_file.h"

#include "messages/quoted_text.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cctype>

namespace feedzone::cli {

namespace {

// Installed as the Qt message handler. Debug, info and warning messages are dropped; critical and
// fatal ones go to Qt's default output.
void KeepSeriousMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        qt_message_output(type, context, message);
    }
}

const QRectF kArea(0.0, 0.0, kPlotWidth, kPlotHeight);

// Fills the image with white before rendering, because a new QImage holds uninitialised pixels.
// The painter ends before the image is saved.
bool WritePng(const std::function<void(QPainter&)>& render, QBuffer& buffer)
{
    QImage image(kPlotWidth, kPlotHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(kArea, Qt::white);
    render(painter);
    painter.end();
    return image.save(&buffer, "PNG");
}

// The view box matches the pixel size, so the painter's coordinates are the SVG's coordinates.
// painter.end() reports whether generation succeeded.
bool WriteSvg(const QString& title, const std::function<void(QPainter&)>& render, QBuffer& buffer)
{
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(kPlotWidth, kPlotHeight));
    generator.setViewBox(QRect(0, 0, kPlotWidth, kPlotHeight));
    generator.setTitle(title);
    QPainter painter(&generator);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(kArea, Qt::white);
    render(painter);
    return painter.end();
}

} // namespace

// Takes the extension after the last dot, ignoring case. "plot.PNG" gives Png; "plot.svg.bak" and
// "plot" give nothing.
std::optional<PlotFormat> PlotFormatOf(std::string_view fileName)
{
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

QColor ToQColor(const PlotColor& color)
{
    return QColor(color.red, color.green, color.blue, color.alpha);
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The axis is allocated with new and returned for the caller to attach. With the tick anchor at 0,
// ticks fall on multiples of the interval, and labelDigits 3 gives the label format "%.3g".
QValueAxis* EvenAxis(double low, double high)
{
    const EvenAxisScale scale = EvenAxisScaleOver(low, high);
    auto* axis = new QValueAxis;
    axis->setRange(scale.low, scale.high);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0.0);
    axis->setTickInterval(scale.tickInterval);
    axis->setLabelFormat(QStringLiteral("%.%1g").arg(scale.labelDigits));
    return axis;
}

OffscreenApplication::OffscreenApplication() : m_previousHandler(qInstallMessageHandler(KeepSeriousMessages))
{
    // If an application already exists it is reused and none is created, but the message filter is
    // still installed.
    if (QApplication::instance() != nullptr) {
        return;
    }
    // Uses the offscreen platform unless the environment already names one, so drawing needs no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    m_application = std::make_unique<QApplication>(m_argc, m_argv.data());
}

OffscreenApplication::~OffscreenApplication()
{
    qInstallMessageHandler(m_previousHandler);
}

std::optional<FileFailure> WriteChartFile(const std::string& fileName, PlotFormat format, const QString& title,
                                          const std::function<void(QPainter&)>& render)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Any format other than Png is drawn as SVG.
    const bool drawn = format == PlotFormat::Png ? WritePng(render, buffer) : WriteSvg(title, render, buffer);
    if (!drawn) {
        return FileFailure{ExitStatus::WriteFailure,
                           "cannot write " + QuotedText(fileName) + ": the picture could not be drawn"};
    }
    return WriteText(fileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace feedzone::cli
