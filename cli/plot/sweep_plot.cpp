#include "cli/plot/sweep_plot.h"

#include "messages/case_names.h"
#include "messages/quoted_text.h"

#include "cli/output/result_columns.h"
#include "cli/plot/offscreen_application.h"
#include "cli/plot/plot_ranges.h"
#include "cli/program/parameter_options.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QByteArray>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

namespace feedzone::cli {

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 600;
constexpr double kLabelMargin = 6.0;
constexpr double kMostLogTicks = 10.0;

// A logarithmic axis marks each power of ten, or of a power of ten large enough
// to keep its labels apart.
QLogValueAxis* LogarithmicAxis(double low, double high)
{
    auto* axis = new QLogValueAxis;
    const double decades = std::log10(high / low);
    axis->setBase(std::pow(10.0, std::max(1.0, std::ceil(decades / kMostLogTicks))));
    axis->setMinorTickCount(0);
    axis->setRange(low, high);
    axis->setLabelFormat(QStringLiteral("%g"));
    return axis;
}

// An even axis with ticks at round values, labelled as finely as they lie.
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

// Rejected, faulting, or outside the physical range.
QColor ToQColor(const PlotColor& color)
{
    return QColor(color.red, color.green, color.blue, color.alpha);
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The chart of one sweep, laid out at its final size in a scene of its own.
class SweepChart {
public:
    SweepChart(std::size_t parameter, const PlotData& data) : m_data(data)
    {
        const ParameterDescription& option = kParameters[parameter];
        const QString axisTitle = ToQString(option.axisTitle);
        m_chart->setTitle(QStringLiteral("Output of the four cases against %1").arg(axisTitle));
        m_chart->legend()->setAlignment(Qt::AlignRight);
        SetUpAxes(axisTitle);
        AddShadedRanges();
        AddCaseCurves();
        m_scene.addItem(m_chart);
        m_chart->setGeometry(0.0, 0.0, kWidth, kHeight);
        m_chart->layout()->activate();
        PlaceRangeLabels();
    }

    void Render(QPainter& painter)
    {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(0.0, 0.0, kWidth, kHeight);
        painter.fillRect(area, Qt::white);
        m_scene.render(&painter, area, area);
    }

private:
    struct RangeLabel {
        ShadedRange range;
        QString text;
    };

    void SetUpAxes(const QString& axisTitle)
    {
        const double low = std::min(m_data.From(), m_data.To());
        const double high = std::max(m_data.From(), m_data.To());
        // A range too narrow for a logarithm to resolve looks the same on an even axis.
        m_logarithmicX = m_data.Spacing() == SweepSpacing::Logarithmic && !IsNarrowRange(low, high);
        m_xAxis = m_logarithmicX ? static_cast<QAbstractAxis*>(LogarithmicAxis(low, high)) : EvenAxis(low, high);
        m_xAxis->setTitleText(axisTitle);
        m_yAxis->setTitleText(QStringLiteral("Q (cm³/s)"));
        const OutputRange range = m_data.Output();
        m_yAxis->setRange(range.low, range.high);
        m_yAxis->applyNiceNumbers();
        m_yAxis->setLabelFormat(QStringLiteral("%g"));
        m_chart->addAxis(m_xAxis, Qt::AlignBottom);
        m_chart->addAxis(m_yAxis, Qt::AlignLeft);
    }

    // The legend shows a series' name as rich text: "<" in a condition is escaped.
    void Attach(QAbstractSeries* series, const QString& name)
    {
        series->setName(name.toHtmlEscaped());
        m_chart->addSeries(series);
        series->attachAxis(m_xAxis);
        series->attachAxis(m_yAxis);
        if (m_legendNames.contains(name)) {
            for (QLegendMarker* marker : m_chart->legend()->markers(series)) {
                marker->setVisible(false);
            }
        }
        m_legendNames.append(name);
    }

    void AddShadedRanges()
    {
        for (const ShadedRange& range : m_data.Ranges()) {
            auto* upper = new QLineSeries;
            auto* lower = new QLineSeries;
            upper->append({{range.from, m_yAxis->max()}, {range.to, m_yAxis->max()}});
            lower->append({{range.from, m_yAxis->min()}, {range.to, m_yAxis->min()}});
            auto* area = new QAreaSeries(upper, lower);
            upper->setParent(area);
            lower->setParent(area);
            area->setBrush(ToQColor(ShadeOf(range)));
            area->setPen(Qt::NoPen);
            const QString text = QString::fromStdString(ShadedRangeLabel(range));
            Attach(area, text);
            m_labels.push_back({range, text});
        }
    }

    // The curves are cut at the plot area's edges here: a picture clips them
    // too, but an SVG file does not. A case that computed keeps its legend
    // entry when none of its curve lies in the plot area.
    void AddCaseCurves()
    {
        const OutputRange shown{m_yAxis->min(), m_yAxis->max()};
        for (std::size_t c = 0; c < kCaseNames.size(); ++c) {
            std::vector<CurveSegment> pieces;
            for (const CurveSegment& segment : m_data.Curve(c)) {
                for (CurveSegment& piece : ClipToOutputs(segment, shown, m_logarithmicX)) {
                    pieces.push_back(std::move(piece));
                }
            }
            if (pieces.empty() && !m_data.Curve(c).empty()) {
                pieces.emplace_back();
            }
            for (const CurveSegment& piece : pieces) {
                auto* series = new QLineSeries;
                series->setPen(QPen(ToQColor(kCaseColors[c]), 2.0));
                for (const CurvePoint& point : piece) {
                    series->append(point.x, point.Q);
                }
                Attach(series, ToQString(kCaseNames[c]));
            }
        }
    }

    // Each shaded range carries its label upright along its middle, from the top.
    // A label that would run into the one before starts below it; one that no
    // longer fits the plot is left to the legend.
    void PlaceRangeLabels()
    {
        const QRectF plot = m_chart->plotArea();
        QRectF previous;
        for (const RangeLabel& label : m_labels) {
            const double middle = (label.range.from + label.range.to) / 2.0;
            const double x = m_chart->mapToPosition(QPointF(middle, m_yAxis->max())).x();
            auto* text = new QGraphicsSimpleTextItem(label.text, m_chart);
            const QRectF bounds = text->boundingRect();
            QRectF upright(x - bounds.height() / 2.0, plot.top() + kLabelMargin, bounds.height(), bounds.width());
            if (upright.intersects(previous)) {
                upright.moveTop(previous.bottom() + kLabelMargin);
            }
            if (upright.bottom() > plot.bottom()) {
                delete text;
                continue;
            }
            text->setRotation(90.0);
            text->setPos(upright.right(), upright.top());
            previous = upright;
        }
    }

    const PlotData& m_data;
    QGraphicsScene m_scene;
    QChart* m_chart = new QChart; // owned by m_scene once added
    QAbstractAxis* m_xAxis = nullptr; // made for the sweep's spacing
    bool m_logarithmicX = false;
    QValueAxis* m_yAxis = new QValueAxis;
    QStringList m_legendNames;
    std::vector<RangeLabel> m_labels;
};

bool WritePng(SweepChart& chart, QBuffer& buffer)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    chart.Render(painter);
    painter.end();
    return image.save(&buffer, "PNG");
}

bool WriteSvg(SweepChart& chart, QBuffer& buffer)
{
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(kWidth, kHeight));
    generator.setViewBox(QRect(0, 0, kWidth, kHeight));
    generator.setTitle(QStringLiteral("feedzone-cli sweep"));
    QPainter painter(&generator);
    chart.Render(painter);
    return painter.end();
}

} // namespace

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

std::optional<FileFailure> WriteSweepPlot(const std::string& fileName, PlotFormat format,
                                          std::size_t parameter, const PlotData& data)
{
    const OffscreenApplication application;
    SweepChart chart(parameter, data);
    // The picture is drawn in memory and written as one text, so the file is
    // replaced only by a complete picture.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool drawn = format == PlotFormat::Png ? WritePng(chart, buffer) : WriteSvg(chart, buffer);
    if (!drawn) {
        return FileFailure{ExitStatus::WriteFailure, "cannot write " + QuotedText(fileName) + ": the picture could not be drawn"};
    }
    return WriteText(fileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace feedzone::cli
