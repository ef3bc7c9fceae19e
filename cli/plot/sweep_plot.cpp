#include "cli/plot/sweep_plot.h"

#include "messages/case_names.h"

#include "output/result_columns.h"
#include "cli/plot/chart_file.h"
#include "cli/plot/offscreen_application.h"
#include "figures/plot_ranges.h"
#include "cli/program/parameter_options.h"

#include <QAreaSeries>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace feedzone::cli {

namespace {

constexpr double kLabelMargin = 6.0;
constexpr int kBandAlpha = 60;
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
        AddBands();
        AddCaseCurves();
        m_scene.addItem(m_chart);
        m_chart->setGeometry(0.0, 0.0, kChartWidth, kChartHeight);
        m_chart->layout()->activate();
        PlaceRangeLabels();
    }

    QGraphicsScene& Scene() { return m_scene; }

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

    void Attach(QAbstractSeries* series, const QString& name)
    {
        AttachSeries(*m_chart, series, name, m_xAxis, m_yAxis, m_legendNames);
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

    // Under uncertainty, each case's P5 to P95 band in its translucent colour
    // and its median dashed, held inside the plot area's outputs.
    void AddBands()
    {
        const OutputRange shown{m_yAxis->min(), m_yAxis->max()};
        const auto clamped = [&shown](double Q) { return std::clamp(Q, shown.low, shown.high); };
        for (std::size_t c = 0; c < kCaseNames.size(); ++c) {
            const QString name = ToQString(kCaseNames[c]).section(QLatin1Char(':'), 0, 0);
            for (const BandSegment& segment : m_data.Band(c)) {
                auto* upper = new QLineSeries;
                auto* lower = new QLineSeries;
                auto* median = new QLineSeries;
                for (const BandPoint& point : segment) {
                    upper->append(point.x, clamped(point.p95));
                    lower->append(point.x, clamped(point.p5));
                    median->append(point.x, clamped(point.p50));
                }
                auto* area = new QAreaSeries(upper, lower);
                upper->setParent(area);
                lower->setParent(area);
                PlotColor fill = kCaseColors[c];
                fill.alpha = kBandAlpha;
                area->setBrush(ToQColor(fill));
                area->setPen(Qt::NoPen);
                Attach(area, name + QStringLiteral(" P5 to P95"));
                QPen dashed(ToQColor(kCaseColors[c]), 1.5, Qt::DashLine);
                median->setPen(dashed);
                Attach(median, name + QStringLiteral(" median"));
            }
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

} // namespace

std::optional<FileFailure> WriteSweepPlot(const std::string& fileName, PlotFormat format,
                                          std::size_t parameter, const PlotData& data)
{
    const OffscreenApplication application;
    SweepChart chart(parameter, data);
    return WriteChartFile(fileName, format, QStringLiteral("feedzone-cli sweep"), chart.Scene());
}

} // namespace feedzone::cli
