/*
 * Builds the tornado chart of one case and writes it to a file: WriteTornadoPlot starts an
 * offscreen application, TornadoView turns the TornadoChart into a QChart inside a QGraphicsScene
 * of its own, and WriteChartFile renders that scene. The view's constructor runs in a fixed order.
 * The axes come first, because the fault bands, bars and base line read the axes' ranges or attach
 * to them. The series follow, and only then is the chart put into the scene and laid out at
 * kChartWidth by kChartHeight. The TornadoChart is held by reference, so it must outlive the view.
 */
#include "cli/plot/tornado_plot.h"

#include "output/limits_report.h"
#include "cli/plot/chart_file.h"
#include "cli/plot/offscreen_application.h"
#include "messages/case_names.h"
#include "model/parameter_table.h"

#include <QAreaSeries>
#include <QBrush>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include <cstddef>

namespace feedzone::cli {

namespace {

// Bars fill 0.7 of a row's unit height, which leaves a gap between neighbouring rows; fault bands
// use kRowHalfHeight and so fill the whole row.
constexpr double kBarHalfHeight = 0.35;
constexpr double kRowHalfHeight = 0.5;
constexpr double kBaseLineWidth = 2.0;
const QString kOutsideRangeName = QStringLiteral("hatched: outside the physical range");

// The relative change as a percentage: 0.1 gives the text LimitsNumberText makes of 10.0, followed
// by '%'.
QString Percent(double change)
{
    return QString::fromStdString(LimitsNumberText(change * 100.0)) + QLatin1Char('%');
}

// "fbc  0.176 (fault) | 0.264": the parameter and its values at both sides.
QString RowLabel(const TornadoRow& row)
{
    // A side that faults keeps its parameter value in the label with " (fault)" added, since that
    // side draws no bar.
    const auto side = [](const TornadoSide& tornadoSide) {
        QString text = QString::fromStdString(LimitsNumberText(tornadoSide.value));
        return tornadoSide.end == TornadoEnd::Fault ? text + QStringLiteral(" (fault)") : text;
    };
    return ToQString(kParameters[row.parameter].optionName) + QStringLiteral("  ") + side(row.low) +
           QStringLiteral(" | ") + side(row.high);
}

// The chart of one case, laid out at its final size in a scene of its own.
class TornadoView {
public:
    explicit TornadoView(const TornadoChart& data) : m_data(data)
    {
        m_chart->setTitle(QStringLiteral("%1: output with each parameter %2 down and up")
                              .arg(ToQString(kCaseNames[data.caseIndex]), Percent(data.change)));
        m_chart->legend()->setAlignment(Qt::AlignRight);
        SetUpAxes();
        AddFaultBands();
        AddBars();
        AddBaseLine();
        m_scene.addItem(m_chart);
        // Geometry and layout are set only after the chart is in the scene, so the exported file
        // gets the final size and a laid-out plot area.
        m_chart->setGeometry(0.0, 0.0, kChartWidth, kChartHeight);
        m_chart->layout()->activate();
    }

    QGraphicsScene& Scene() { return m_scene; }

private:
    // The row's place on the vertical axis: the first row on top.
    double RowY(std::size_t rank) const { return static_cast<double>(m_data.rows.size() - 1 - rank); }

    void SetUpAxes()
    {
        m_xAxis = EvenAxis(m_data.outputs.low, m_data.outputs.high);
        m_xAxis->setTitleText(QStringLiteral("Q (cm³/s) of case %1").arg(m_data.caseIndex + 1));
        // Each row owns the unit interval around its RowY, so 3 rows span -0.5 to 2.5.
        m_yAxis->setRange(-kRowHalfHeight, static_cast<double>(m_data.rows.size()) - kRowHalfHeight);
        m_yAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // A category axis takes its labels from the bottom up.
        m_yAxis->setStartValue(-kRowHalfHeight);
        // Counting rank down from the last row makes the appended end values rise, from 0 for the
        // last row up to size - 1 for the first.
        for (std::size_t rank = m_data.rows.size(); rank-- > 0;) {
            m_yAxis->append(RowLabel(m_data.rows[rank]), RowY(rank));
        }
        m_yAxis->setGridLineVisible(false);
        m_chart->addAxis(m_xAxis, Qt::AlignBottom);
        m_chart->addAxis(m_yAxis, Qt::AlignLeft);
    }

    // The area between a line at top and a line at bottom fills the box. Both line series are
    // reparented to the area so they are deleted with it. left may lie to the right of right, as a
    // bar pointing left of its anchor needs.
    QAreaSeries* Rectangle(double left, double right, double bottom, double top)
    {
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        upper->append({{left, top}, {right, top}});
        lower->append({{left, bottom}, {right, bottom}});
        auto* area = new QAreaSeries(upper, lower);
        upper->setParent(area);
        lower->setParent(area);
        return area;
    }

    // A side that faults has no output to reach: its row is shaded across the plot.
    void AddFaultBands()
    {
        for (std::size_t rank = 0; rank < m_data.rows.size(); ++rank) {
            const TornadoRow& row = m_data.rows[rank];
            if (row.low.end != TornadoEnd::Fault && row.high.end != TornadoEnd::Fault) {
                continue;
            }
            const double y = RowY(rank);
            // The band spans the x axis as SetUpAxes set it, so this must run after SetUpAxes.
            QAreaSeries* band = Rectangle(m_xAxis->min(), m_xAxis->max(), y - kRowHalfHeight, y + kRowHalfHeight);
            band->setBrush(QBrush(ToQColor(kFaultShade)));
            band->setPen(Qt::NoPen);
            AttachSeries(*m_chart, band, QStringLiteral("case faults at a side (marked in the row's label)"), m_xAxis,
                         m_yAxis, m_legendNames);
        }
    }

    void AddBar(std::size_t rank, const TornadoSide& side, double anchor, const PlotColor& color, const QString& name)
    {
        // A side without an output draws no bar; a side that faults shows instead through its
        // row's band.
        if (!side.Q) {
            return;
        }
        const double y = RowY(rank);
        // The bar runs from the row's anchor to this side's output, on whichever side of the
        // anchor that output lies.
        QAreaSeries* bar = Rectangle(anchor, *side.Q, y - kBarHalfHeight, y + kBarHalfHeight);
        const QColor fill = ToQColor(color);
        bar->setPen(QPen(fill, 1.0));
        // A side outside the physical range is hatched in its own colour and attached under the
        // shared outside-range name instead of the low or high name, so the legend tells hatched
        // bars apart from filled ones.
        if (side.end == TornadoEnd::OutsideRange) {
            AddOutsideRangeLegend();
            bar->setBrush(QBrush(fill, Qt::BDiagPattern));
            AttachSeries(*m_chart, bar, kOutsideRangeName, m_xAxis, m_yAxis, m_legendNames);
            return;
        }
        bar->setBrush(QBrush(fill));
        AttachSeries(*m_chart, bar, name, m_xAxis, m_yAxis, m_legendNames);
    }

    // The hatched bars' legend entry, in grey, as the hatch marks either side.
    void AddOutsideRangeLegend()
    {
        // Once the grey entry's name has been recorded, later hatched bars add no further entry.
        if (m_legendNames.contains(kOutsideRangeName)) {
            return;
        }
        // The entry's line series holds no points, so it draws nothing in the plot and only gives
        // the legend its grey hatch.
        auto* upper = new QLineSeries;
        auto* entry = new QAreaSeries(upper);
        upper->setParent(entry);
        entry->setBrush(QBrush(Qt::darkGray, Qt::BDiagPattern));
        entry->setPen(QPen(Qt::darkGray, 1.0));
        AttachSeries(*m_chart, entry, kOutsideRangeName, m_xAxis, m_yAxis, m_legendNames);
    }

    void AddBars()
    {
        const QString change = Percent(m_data.change);
        const QString lowName = QStringLiteral("parameter %1 lower").arg(change);
        const QString highName = QStringLiteral("parameter %1 higher").arg(change);
        for (std::size_t rank = 0; rank < m_data.rows.size(); ++rank) {
            const TornadoRow& row = m_data.rows[rank];
            AddBar(rank, row.low, row.anchor, kTornadoLowColor, lowName);
            AddBar(rank, row.high, row.anchor, kTornadoHighColor, highName);
        }
    }

    void AddBaseLine()
    {
        // Without a base output the chart has no vertical reference line.
        if (!m_data.base) {
            return;
        }
        auto* line = new QLineSeries;
        // The line runs across the full y range set in SetUpAxes, from below the bottom row to
        // above the top one.
        line->append({{*m_data.base, m_yAxis->min()}, {*m_data.base, m_yAxis->max()}});
        line->setPen(QPen(Qt::black, kBaseLineWidth));
        QString name = QStringLiteral("base output %1 cm³/s").arg(QString::fromStdString(LimitsNumberText(m_data.base)));
        if (m_data.baseOutsideRange) {
            name += QStringLiteral(", outside the physical range");
        }
        AttachSeries(*m_chart, line, name, m_xAxis, m_yAxis, m_legendNames);
    }

    const TornadoChart& m_data;
    QGraphicsScene m_scene;
    QChart* m_chart = new QChart; // owned by m_scene once added
    QValueAxis* m_xAxis = nullptr;
    QCategoryAxis* m_yAxis = new QCategoryAxis;
    // Names of the series attached so far; they are passed to AttachSeries and checked by
    // AddOutsideRangeLegend.
    QStringList m_legendNames;
};

} // namespace

std::optional<FileFailure> WriteTornadoPlot(const std::string& fileName, PlotFormat format, const TornadoChart& chart)
{
    // The application object must exist while the view is built and rendered, so it is made first
    // and lives until the file is written.
    const OffscreenApplication application;
    TornadoView view(chart);
    return WriteChartFile(fileName, format, QStringLiteral("feedzone-cli sensitivity"), view.Scene());
}

} // namespace feedzone::cli
