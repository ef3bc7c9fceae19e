// The tornado chart as a user opens it: an SVG that parses with the rows'
// labels largest swing first and a legend entry for every mark; a PNG with both
// sides' bars and the shade of a faulting side.
#include "cli/plot/tornado_plot.h"

#include "tests/cli/cli_test_support.h"
#include "tests/cli/plot_test_support.h"
#include "tests/support/temp_folder.h"

#include <QImage>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <string>

namespace feedzone::cli {
namespace {

class TornadoPlotTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return m_folder.File(name); }

    // f_bc at 0.22 changed by 20 %: sides that fault, sides outside the range.
    static TornadoChart Chart()
    {
        const OperatingParameters params =
            test::DefaultParametersWith([](OperatingParameters& p) { p.BarrelFrictionCircum = 0.22; });
        return MakeTornadoChart(ComputeSensitivity(params, 0.2), 0);
    }

    feedzone::test::TempFolder m_folder{"feedzone-tornado-"};
};

// Every row carries its label, a side that faults marked in it.
TEST_F(TornadoPlotTest, SvgLabelsEveryRowAndNamesEveryMark)
{
    const std::string path = PathOf("tornado.svg");
    ASSERT_FALSE(WriteTornadoPlot(path, PlotFormat::Svg, Chart()));
    EXPECT_TRUE(QSvgRenderer(QString::fromStdString(path)).isValid());
    const std::vector<QString> texts = SvgTexts(path);
    for (const char* wanted : {"Case 1: full friction, pressure rise: output with each parameter 20% down and up",
                               "fbc 0.176 (fault) | 0.264", "N 41.6 | 62.4", "H 1.12 (fault) | 1.68", "D 5.2 | 7.8 (fault)", "parameter 20% lower",
                               "parameter 20% higher", "hatched: outside the physical range",
                               "case faults at a side (marked in the row's label)",
                               "base output 729.931 cm³/s, outside the physical range", "Q (cm³/s) of case 1"}) {
        EXPECT_TRUE(Contains(texts, wanted)) << wanted;
    }
}

TEST_F(TornadoPlotTest, PngShowsBothSidesAndTheFaultShade)
{
    const std::string path = PathOf("tornado.png");
    ASSERT_FALSE(WriteTornadoPlot(path, PlotFormat::Png, Chart()));
    const QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1200, 600));
    EXPECT_GT(CountPixelsNear(image, kTornadoLowColor), 1000);
    EXPECT_GT(CountPixelsNear(image, kTornadoHighColor), 1000);
    EXPECT_GT(CountPixelsNear(image, kFaultShade), 10000);
}

TEST_F(TornadoPlotTest, AllInsideHasNeitherHatchNorShade)
{
    const std::string path = PathOf("plain.svg");
    ASSERT_FALSE(WriteTornadoPlot(path, PlotFormat::Svg, MakeTornadoChart(ComputeSensitivity(kDefaultParameters, 0.1), 0)));
    const std::vector<QString> texts = SvgTexts(path);
    EXPECT_TRUE(Contains(texts, "D 5.85 | 7.15"));
    EXPECT_TRUE(Contains(texts, "base output 95.5144 cm³/s"));
    EXPECT_FALSE(Contains(texts, "hatched: outside the physical range"));
    EXPECT_FALSE(Contains(texts, "case faults at a side (marked in the row's label)"));
}

TEST_F(TornadoPlotTest, FileThatCannotBeOpenedIsReportedAsSuch)
{
    const auto failure = WriteTornadoPlot(PathOf("missing/tornado.png"), PlotFormat::Png, Chart());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status, ExitStatus::CannotOpen);
}

} // namespace
} // namespace feedzone::cli
