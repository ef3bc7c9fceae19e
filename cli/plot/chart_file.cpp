#include "cli/plot/chart_file.h"

#include "messages/quoted_text.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QValueAxis>
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>


namespace feedzone::cli {

namespace {

void Render(QGraphicsScene& scene, QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0.0, 0.0, kChartWidth, kChartHeight);
    painter.fillRect(area, Qt::white);
    scene.render(&painter, area, area);
}

bool WritePng(QGraphicsScene& scene, QBuffer& buffer)
{
    QImage image(kChartWidth, kChartHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    Render(scene, painter);
    painter.end();
    return image.save(&buffer, "PNG");
}

bool WriteSvg(QGraphicsScene& scene, const QString& title, QBuffer& buffer)
{
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(kChartWidth, kChartHeight));
    generator.setViewBox(QRect(0, 0, kChartWidth, kChartHeight));
    generator.setTitle(title);
    QPainter painter(&generator);
    Render(scene, painter);
    return painter.end();
}

} // namespace

QColor ToQColor(const PlotColor& color)
{
    return QColor(color.red, color.green, color.blue, color.alpha);
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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

void AttachSeries(QChart& chart, QAbstractSeries* series, const QString& name, QAbstractAxis* x, QAbstractAxis* y,
                  QStringList& names)
{
    series->setName(name.toHtmlEscaped());
    chart.addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
    if (names.contains(name)) {
        for (QLegendMarker* marker : chart.legend()->markers(series)) {
            marker->setVisible(false);
        }
    }
    names.append(name);
}

std::optional<FileFailure> WriteChartFile(const std::string& fileName, PlotFormat format, const QString& title,
                                          QGraphicsScene& scene)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool drawn = format == PlotFormat::Png ? WritePng(scene, buffer) : WriteSvg(scene, title, buffer);
    if (!drawn) {
        return FileFailure{ExitStatus::WriteFailure, "cannot write " + QuotedText(fileName) + ": the picture could not be drawn"};
    }
    return WriteText(fileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace feedzone::cli
