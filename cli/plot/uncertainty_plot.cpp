/*
 * Draws the histogram of one case's uncertainty outputs and writes it to a file:
 * WriteUncertaintyPlot starts an offscreen application, HistogramChart builds a QChart in its own
 * scene, and WriteChartFile renders it. The constructor sets both axes before adding any series,
 * because the bars and marker lines attach to them and the markers span the final y range. Marker
 * labels are placed last, after the layout is activated, because they need the laid-out plot area.
 * The Histogram is held by reference and must outlive the chart.
 */
#include "cli/plot/uncertainty_plot.h"

#include "cli/plot/chart_file.h"
#include "cli/plot/offscreen_application.h"
#include "messages/case_names.h"
#include "model/double_chars.h"

#include <QAreaSeries>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace feedzone::cli {

namespace {

constexpr int kBarAlpha = 150;
constexpr int kLabelDigits = 6;
constexpr double kLabelMargin = 4.0;
constexpr double kHeadroom = 1.15;

// Six significant digits, as the table of the text output shows them.
QString ValueText(double value)
{
    // 64 characters are enough for a double at six significant digits; only the characters up to
    // the returned end become the text.
    std::array<char, 64> text{};
    const auto end =
        DoubleToChars(text.data(), text.data() + text.size(), value, std::chars_format::general, kLabelDigits).ptr;
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(end - text.data()));
}

// A P5, P50 or P95 line, kept so that its label can be placed once the chart is laid out.
struct Marker {
    QString name;
    double value;
    Qt::PenStyle style;
};

class HistogramChart {
public:
    HistogramChart(std::size_t caseIndex, const Histogram& histogram) : m_histogram(histogram)
    {
        m_chart->setTitle(QStringLiteral("Spread of the output, %1").arg(ToQString(kCaseNames[caseIndex])));
        m_chart->legend()->setAlignment(Qt::AlignRight);
        // An empty histogram is still treated as one bin, so its x axis runs from low to low +
        // width. For example, low 10, width 2 and 5 bins give an axis from 10 to 20.
        const std::size_t bins = std::max<std::size_t>(histogram.counts.size(), 1);
        const double high = histogram.low + histogram.width * static_cast<double>(bins);
        m_xAxis = EvenAxis(histogram.low, high);
        m_xAxis->setTitleText(QStringLiteral("Q (cm³/s)"));
        // The tallest bin, or 1 without bins, sets the y range with 15% headroom: a tallest count
        // of 40 gives 0 to 46, before applyNiceNumbers rounds the range.
        const std::size_t most =
            histogram.counts.empty() ? 1 : *std::max_element(histogram.counts.begin(), histogram.counts.end());
        m_yAxis->setRange(0.0, static_cast<double>(std::max<std::size_t>(most, 1)) * kHeadroom);
        m_yAxis->applyNiceNumbers();
        // Counts are whole numbers, so the tick labels show no decimals.
        m_yAxis->setLabelFormat(QStringLiteral("%.0f"));
        m_yAxis->setTitleText(QStringLiteral("samples"));
        m_chart->addAxis(m_xAxis, Qt::AlignBottom);
        m_chart->addAxis(m_yAxis, Qt::AlignLeft);
        AddBars(caseIndex);
        AddMarkers();
        m_scene.addItem(m_chart);
        m_chart->setGeometry(0.0, 0.0, kChartWidth, kChartHeight);
        m_chart->layout()->activate();
        PlaceMarkerLabels();
    }

    QGraphicsScene& Scene() { return m_scene; }

private:
    void Attach(QAbstractSeries* series, const QString& name)
    {
        series->setName(name);
        m_chart->addSeries(series);
        series->attachAxis(m_xAxis);
        series->attachAxis(m_yAxis);
    }

    // The bars as one outline stepping over the bins' edges, filled down to 0.
    void AddBars(std::size_t caseIndex)
    {
        // Each bin adds its left and right corners at its count, so adjacent bins meet in a
        // vertical step. Width 2 from low 0 with counts 3 and 5 gives (0,3) (2,3) (2,5) (4,5),
        // while the lower line stays at 0.
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        for (std::size_t bin = 0; bin < m_histogram.counts.size(); ++bin) {
            const double left = m_histogram.low + m_histogram.width * static_cast<double>(bin);
            const double right = left + m_histogram.width;
            const auto count = static_cast<double>(m_histogram.counts[bin]);
            upper->append(left, count);
            upper->append(right, count);
            lower->append(left, 0.0);
            lower->append(right, 0.0);
        }
        auto* area = new QAreaSeries(upper, lower);
        upper->setParent(area);
        lower->setParent(area);
        PlotColor fill = kCaseColors[caseIndex];
        // The fill is the case colour made translucent, and the outline keeps the opaque colour.
        fill.alpha = kBarAlpha;
        area->setBrush(ToQColor(fill));
        area->setPen(QPen(ToQColor(kCaseColors[caseIndex]), 1.0));
        Attach(area, QStringLiteral("completed samples"));
    }

    void AddMarkers()
    {
        // Without bins there are no percentiles to mark, so no lines and no labels are made.
        if (m_histogram.counts.empty()) {
            return;
        }
        for (const Marker& marker : {Marker{QStringLiteral("P5"), m_histogram.p5, Qt::DashLine},
                                     Marker{QStringLiteral("P50"), m_histogram.p50, Qt::SolidLine},
                                     Marker{QStringLiteral("P95"), m_histogram.p95, Qt::DashLine}}) {
            auto* line = new QLineSeries;
            // The y range is read after applyNiceNumbers, so each line spans the whole final axis.
            line->append(marker.value, m_yAxis->min());
            line->append(marker.value, m_yAxis->max());
            line->setPen(QPen(Qt::black, 1.5, marker.style));
            const QString text = marker.name + QStringLiteral(" = ") + ValueText(marker.value);
            Attach(line, text);
            // The legend and the label placed later show the same "P50 = value" text.
            m_markers.push_back({text, marker.value, marker.style});
        }
    }

    // Each line's label beside its top, inside the plot area, the next one lower
    // where they would meet.
    void PlaceMarkerLabels()
    {
        // plotArea and mapToPosition give the final geometry only because the constructor
        // activated the layout first.
        const QRectF plot = m_chart->plotArea();
        QRectF previous;
        for (const Marker& marker : m_markers) {
            const double x = m_chart->mapToPosition(QPointF(marker.value, m_yAxis->max())).x();
            // Parented to the chart, the text item is drawn and deleted with it.
            auto* text = new QGraphicsSimpleTextItem(marker.name, m_chart);
            QRectF bounds = text->boundingRect();
            bounds.moveTopLeft(QPointF(x + kLabelMargin, plot.top() + kLabelMargin));
            // A label that would run past the plot's right edge is moved to the left of its line.
            if (bounds.right() > plot.right()) {
                bounds.moveRight(x - kLabelMargin);
            }
            // Only the previous label is checked, and a clash is resolved by stacking the new
            // label below it; previous starts as an empty rectangle, so the first label never
            // moves down.
            if (bounds.intersects(previous)) {
                bounds.moveTop(previous.bottom() + kLabelMargin);
            }
            text->setPos(bounds.topLeft());
            previous = bounds;
        }
    }

    const Histogram& m_histogram;
    QGraphicsScene m_scene;
    QChart* m_chart = new QChart; // owned by m_scene once added
    QValueAxis* m_xAxis = nullptr;
    QValueAxis* m_yAxis = new QValueAxis;
    std::vector<Marker> m_markers;
};

} // namespace

std::optional<FileFailure> WriteUncertaintyPlot(const std::string& fileName, PlotFormat format, std::size_t caseIndex,
                                                const Histogram& histogram)
{
    // Must live while the chart is built and rendered.
    const OffscreenApplication application;
    HistogramChart chart(caseIndex, histogram);
    return WriteChartFile(fileName, format, QStringLiteral("feedzone-cli uncertainty"), chart.Scene());
}

} // namespace feedzone::cli
