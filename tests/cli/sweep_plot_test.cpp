#include "cli/plot/sweep_plot.h"
#include "messages/case_names.h"

#include "analysis/sweep.h"
#include "tests/cli/cli_test_support.h"
#include "tests/cli/plot_test_support.h"
#include "tests/support/temp_folder.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace feedzone::cli {
namespace {

constexpr std::size_t kLengthToDiameter = 2;
constexpr std::size_t kBarrelFrictionCircum = 8;

// A temporary folder per test, removed afterwards.
class SweepPlotTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return m_folder.File(name); }

    // L/D through the fault, the rejection and on into ok runs.
    static std::vector<SweepPoint> Points()
    {
        return ComputeSweep({kLengthToDiameter, 0.6, 1.2, 61, test::DefaultParameters()});
    }

    feedzone::test::TempFolder m_folder{"feedzone-plot-"};
};

// The drawn pieces of the four curves and the bounds of the shaded areas of an
// SVG plot, in the picture's coordinates. Qt writes each series as a group,
// translated into the plot area, of polylines for a curve or of a path for an
// area; a shaded area runs from the top of the plot area to its bottom.
struct SvgPlot {
    std::array<std::vector<QLineF>, 4> curves;
    QRectF shaded;
};

QString ColorName(const PlotColor& color)
{
    return QColor(color.red, color.green, color.blue).name();
}

std::vector<double> NumbersIn(const QString& text)
{
    std::vector<double> numbers;
    static const QRegularExpression number(QStringLiteral(R"(-?[0-9.]+(e[-+]?[0-9]+)?)"));
    for (auto match = number.globalMatch(text); match.hasNext();) {
        numbers.push_back(match.next().captured().toDouble());
    }
    return numbers;
}

SvgPlot ReadSvgPlot(const std::string& path)
{
    struct Group {
        QString stroke;
        QString fill;
        QPointF offset;
    };
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::vector<Group> groups{{}};
    SvgPlot plot;
    std::optional<QRectF> shaded;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QStringLiteral("g")) {
            groups.pop_back();
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QStringLiteral("g")) {
            const std::vector<double> matrix = NumbersIn(attributes.value(QStringLiteral("transform")).toString());
            const QPointF offset = matrix.size() == 6 ? QPointF(matrix[4], matrix[5]) : QPointF();
            groups.push_back({attributes.value(QStringLiteral("stroke")).toString(),
                              attributes.value(QStringLiteral("fill")).toString(), groups.back().offset + offset});
            continue;
        }
        const Group& group = groups.back();
        if (xml.name() == QStringLiteral("polyline")) {
            for (std::size_t c = 0; c < kCaseColors.size(); ++c) {
                if (group.stroke != ColorName(kCaseColors[c])) {
                    continue;
                }
                const std::vector<double> xy = NumbersIn(attributes.value(QStringLiteral("points")).toString());
                for (std::size_t i = 2; i + 1 < xy.size(); i += 2) {
                    plot.curves[c].emplace_back(group.offset + QPointF(xy[i - 2], xy[i - 1]),
                                                group.offset + QPointF(xy[i], xy[i + 1]));
                }
            }
        }
        const bool shade = group.stroke == QStringLiteral("none") &&
                           (group.fill == ColorName(kFaultShade) || group.fill == ColorName(kRejectedShade) ||
                            group.fill == ColorName(kOutsideRangeShade));
        if (xml.name() == QStringLiteral("path") && shade) {
            const std::vector<double> xy = NumbersIn(attributes.value(QStringLiteral("d")).toString());
            for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
                const QPointF corner = group.offset + QPointF(xy[i], xy[i + 1]);
                if (!shaded) {
                    shaded = QRectF(corner, corner);
                }
                shaded->setLeft(std::min(shaded->left(), corner.x()));
                shaded->setRight(std::max(shaded->right(), corner.x()));
                shaded->setTop(std::min(shaded->top(), corner.y()));
                shaded->setBottom(std::max(shaded->bottom(), corner.y()));
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    plot.shaded = shaded.value_or(QRectF());
    return plot;
}

TEST_F(SweepPlotTest, SvgParsesAndNamesTheFourCasesAndTheShadedRanges)
{
    const std::vector<SweepPoint> points = Points();
    const std::string path = PathOf("sweep.svg");
    ASSERT_FALSE(WriteSweepPlot(path, PlotFormat::Svg, kLengthToDiameter, PlotData::Of(points)));
    EXPECT_TRUE(QSvgRenderer(QString::fromStdString(path)).isValid());
    const std::vector<QString> texts = SvgTexts(path);
    for (const std::string_view name : kCaseNames) {
        EXPECT_TRUE(Contains(texts, name)) << name;
    }
    EXPECT_TRUE(Contains(texts, "invalid operation in case 1: run faults"));
    EXPECT_TRUE(Contains(texts, "case 1 negative: run rejected"));
    EXPECT_TRUE(Contains(texts, "L/D (-)"));
    EXPECT_TRUE(Contains(texts, "Q (cm³/s)"));
}

TEST_F(SweepPlotTest, PngShowsTheFourCurvesAndBothShades)
{
    const std::string path = PathOf("sweep.png");
    ASSERT_FALSE(WriteSweepPlot(path, PlotFormat::Png, kLengthToDiameter, PlotData::Of(Points())));
    const QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1200, 600));
    for (std::size_t c = 0; c < kCaseColors.size(); ++c) {
        EXPECT_GT(CountPixelsNear(image, kCaseColors[c]), 50) << "case " << c + 1;
    }
    EXPECT_GT(CountPixelsNear(image, kRejectedShade), 1000);
    EXPECT_GT(CountPixelsNear(image, kFaultShade), 1000);
}

// The README's f_bc plot: Case 1 completes outside the physical range just
// above its fault range, beside its pole, and Cases 1, 3 and 4 pass through
// poles, where no piece of their curves may join a point above the plot to one
// below it.
TEST_F(SweepPlotTest, OkRunsOutsideTheRangeAreShadedAndCurvesBreakAtPoles)
{
    const PlotData data = PlotData::Of(ComputeSweep({kBarrelFrictionCircum, 0.1, 1.0, 181, test::DefaultParameters()}));
    const std::string png = PathOf("fbc.png");
    ASSERT_FALSE(WriteSweepPlot(png, PlotFormat::Png, kBarrelFrictionCircum, data));
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(CountPixelsNear(image, kOutsideRangeShade), 1000);

    const std::string svg = PathOf("fbc.svg");
    ASSERT_FALSE(WriteSweepPlot(svg, PlotFormat::Svg, kBarrelFrictionCircum, data));
    EXPECT_TRUE(Contains(SvgTexts(svg), "outside the physical range: 0 < phi_1 < 90 deg"));
    const SvgPlot plot = ReadSvgPlot(svg);
    ASSERT_GT(plot.shaded.height(), 100.0);
    constexpr double kPixel = 0.5;
    for (std::size_t c = 0; c < plot.curves.size(); ++c) {
        SCOPED_TRACE(c + 1);
        EXPECT_GT(plot.curves[c].size(), 100U);
        for (const QLineF& piece : plot.curves[c]) {
            const double top = std::min(piece.y1(), piece.y2());
            const double bottom = std::max(piece.y1(), piece.y2());
            EXPECT_FALSE(top <= plot.shaded.top() + kPixel && bottom >= plot.shaded.bottom() - kPixel)
                << "a line across the plot from x " << piece.x1() << " to " << piece.x2();
        }
    }
}

// Screw friction drives Cases 1, 3 and 4 to outputs of thousands of cm3/s,
// far beyond the Q axis; the SVG file, which keeps no clipping, gets curves
// that end at the plot area's edges. Its fault range runs to the end of the
// sweep, so the shaded areas span the plot area's height and reach its right edge.
TEST_F(SweepPlotTest, SvgCurvesStayInThePlotArea)
{
    constexpr std::size_t kScrewFriction = 9;
    const std::string path = PathOf("fs.svg");
    ASSERT_FALSE(WriteSweepPlot(path, PlotFormat::Svg, kScrewFriction,
                                PlotData::Of(ComputeSweep({kScrewFriction, 0.05, 0.9, 200, test::DefaultParameters()}))));
    const SvgPlot plot = ReadSvgPlot(path);
    ASSERT_GT(plot.shaded.height(), 100.0);
    constexpr double kRounding = 0.01;
    for (std::size_t c = 0; c < plot.curves.size(); ++c) {
        SCOPED_TRACE(c + 1);
        EXPECT_GT(plot.curves[c].size(), 50U);
        for (const QLineF& piece : plot.curves[c]) {
            for (const QPointF& end : {piece.p1(), piece.p2()}) {
                EXPECT_GE(end.y(), plot.shaded.top() - kRounding);
                EXPECT_LE(end.y(), plot.shaded.bottom() + kRounding);
                EXPECT_LE(end.x(), plot.shaded.right() + kRounding);
            }
        }
    }
}

// Ends whose ratio overflows a double: the faults are shaded up to L/D 0.76
// only, and the four curves drawn from there to 1e160.
TEST_F(SweepPlotTest, LogarithmicSweepOverThreeHundredDecadesDrawsItsCurves)
{
    const SweepRequest request{kLengthToDiameter, 1e-160, 1e160, 2001, test::DefaultParameters(),
                               SweepSpacing::Logarithmic};
    PlotData data(request.from, request.to, request.steps, request.spacing);
    RunSweep(request, [&data](const SweepPoint& point) { data.Add(point); });
    data.Finish();
    const std::string path = PathOf("decades.png");
    ASSERT_FALSE(WriteSweepPlot(path, PlotFormat::Png, kLengthToDiameter, data));
    const QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    for (std::size_t c = 0; c < kCaseColors.size(); ++c) {
        EXPECT_GT(CountPixelsNear(image, kCaseColors[c]), 50) << "case " << c + 1;
    }
    EXPECT_GT(CountPixelsNear(image, kFaultShade), 1000);
}

TEST_F(SweepPlotTest, AllOkSweepHasNoShade)
{
    const std::string path = PathOf("ok.png");
    ASSERT_FALSE(WriteSweepPlot(path, PlotFormat::Png, kLengthToDiameter,
                                PlotData::Of(ComputeSweep({kLengthToDiameter, 2.0, 8.0, 25, test::DefaultParameters()}))));
    const QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(CountPixelsNear(image, kRejectedShade), 0);
    EXPECT_EQ(CountPixelsNear(image, kFaultShade), 0);
    EXPECT_EQ(CountPixelsNear(image, kOutsideRangeShade), 0);
}

TEST_F(SweepPlotTest, FileThatCannotBeOpenedIsReportedAsSuch)
{
    const auto failure = WriteSweepPlot(PathOf("missing/sweep.svg"), PlotFormat::Svg, kLengthToDiameter, PlotData::Of(Points()));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status, ExitStatus::CannotOpen);
    EXPECT_NE(failure->message.find("missing/sweep.svg"), std::string::npos);
}

TEST(PlotFormat, FollowsTheExtensionInAnyCase)
{
    EXPECT_EQ(PlotFormatOf("a.png"), PlotFormat::Png);
    EXPECT_EQ(PlotFormatOf("dir.v2/A.SVG"), PlotFormat::Svg);
    EXPECT_FALSE(PlotFormatOf("a.pdf"));
    EXPECT_FALSE(PlotFormatOf("png"));
}

} // namespace
} // namespace feedzone::cli
