// The pictures of an uncertainty run: the histogram's bins, the histogram with
// its percentiles labelled, and the P5 to P95 bands on a sweep plot.
#include "cli/plot/sweep_plot.h"
#include "figures/uncertainty_histogram.h"
#include "cli/plot/uncertainty_plot.h"

#include "analysis/sweep.h"
#include "analysis/uncertainty.h"
#include "model/parameter_table.h"
#include "tests/cli/plot_test_support.h"
#include "tests/support/temp_folder.h"

#include <QColor>
#include <QImage>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace feedzone::cli {
namespace {

// Adds up every bin's count, so a value that is lost or counted twice shows up in the total.
std::size_t Total(const Histogram& histogram)
{
    return std::accumulate(histogram.counts.begin(), histogram.counts.end(), std::size_t{0});
}

TEST(UncertaintyHistogram, BinsHoldEveryValueOnce)
{
    std::vector<double> values;
    // These are 400 evenly spaced values from 90.0 to 99.975, so the spread is 9.975.
    for (int i = 0; i < 400; ++i) {
        values.push_back(90.0 + 0.025 * i);
    }
    const Histogram histogram = HistogramOf(values, Summarize(values));
    ASSERT_EQ(histogram.counts.size(), 20U);
    EXPECT_EQ(Total(histogram), 400U);
    EXPECT_EQ(histogram.low, 90.0);
    // The 20 bins span exactly from the lowest value to the highest: 90 + 20 × 0.49875 = 99.975.
    // The top value therefore falls in the last bin rather than past it.
    EXPECT_NEAR(histogram.low + 20.0 * histogram.width, values.back(), 1e-12);
    // Even spacing puts 20 of the 400 values in each of the 20 bins.
    for (const std::size_t count : histogram.counts) {
        EXPECT_EQ(count, 20U);
    }

    // With a spread of zero the histogram still gets kMostHistogramBins bins. The width must be
    // positive and the low end at or below 42, so that every copy lands in a bin.
    std::vector<double> flat(10'000, 42.0);
    const Histogram single = HistogramOf(flat, Summarize(flat));
    EXPECT_EQ(single.counts.size(), kMostHistogramBins);
    EXPECT_EQ(Total(single), flat.size());
    EXPECT_GT(single.width, 0.0);
    EXPECT_LE(single.low, 42.0);

    // An empty sample gives no bins at all.
    EXPECT_TRUE(HistogramOf({}, Summarize({})).counts.empty());
}

class UncertaintyPlotTest : public ::testing::Test {
protected:
    // The request varies parameter 8 uniformly between 0.5 and 0.9 around the defaults, over 2000
    // samples.
    static UncertaintyRequest Request()
    {
        UncertaintyRequest request;
        request.base = kDefaultParameters;
        request.samples = 2000;
        request.vary = {{8, {DistributionKind::Uniform, {0.5, 0.9, 0.0}}}};
        return request;
    }

    std::string PathOf(const std::string& name) const { return m_folder.File(name); }

    feedzone::test::TempFolder m_folder{"feedzone-uncertainty-plot-"};
};

// The colour at the alpha the plot draws it with.
PlotColor AtAlpha(PlotColor color, int alpha)
{
    color.alpha = alpha;
    return color;
}

// The percentiles' labels carry the run's values, six digits as the table's.
TEST_F(UncertaintyPlotTest, HistogramLabelsItsPercentiles)
{
    UncertaintyResult result = RunUncertainty(Request(), WithThreads(1));
    // Index 1 is the second case. The plot title checked further down calls it "Case 2", so the
    // plot numbers cases from one.
    const Histogram histogram = HistogramOf(result.completedQ[1], result.cases[1]);
    const std::string svg = PathOf("histogram.svg");
    ASSERT_FALSE(WriteUncertaintyPlot(svg, PlotFormat::Svg, 1, histogram));
    EXPECT_TRUE(QSvgRenderer(QString::fromStdString(svg)).isValid());
    const std::vector<QString> texts = SvgTexts(svg);
    for (const auto& [name, value] : {std::pair{"P5 = ", result.cases[1].p5}, std::pair{"P50 = ", result.cases[1].p50},
                                      std::pair{"P95 = ", result.cases[1].p95}}) {
        // The label is built as the plot writes it, with 'g' and six significant digits, so
        // 12.3456789 gives "P5 = 12.3457".
        const QString label = QString::fromLatin1(name) + QString::number(value, 'g', 6);
        EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label.toStdString();
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("Spread of the output, Case 2: no friction on either flight")),
              texts.end());

    const std::string png = PathOf("histogram.png");
    ASSERT_FALSE(WriteUncertaintyPlot(png, PlotFormat::Png, 1, histogram));
    const QImage image(QString::fromStdString(png));
    // The PNG form is drawn at 1200 by 600 pixels.
    ASSERT_EQ(image.size(), QSize(1200, 600));
    // More than 20000 pixels must be near the second case's colour at alpha 150, the colour the
    // bars are drawn in.
    EXPECT_GT(CountPixelsNear(image, AtAlpha(kCaseColors[1], 150)), 20'000);
}

// Each case's band in its translucent colour; without spreads, none.
TEST_F(UncertaintyPlotTest, SweepPlotShowsTheBands)
{
    const SweepRequest sweep{5, 20.0, 120.0, 11, kDefaultParameters};
    UncertaintyRequest request = Request();
    // For the sweep, parameter 9 is varied instead, between 0.05 and 0.45.
    request.vary = {{9, {DistributionKind::Uniform, {0.05, 0.45, 0.0}}}};
    PlotData banded(sweep.from, sweep.to, sweep.steps);
    PlotData plain(sweep.from, sweep.to, sweep.steps);
    // At each sweep point the uncertainty run starts from that point's parameters. Both plots get
    // the same points, but only banded gets the spreads.
    RunSweep(sweep, [&](const SweepPoint& point) {
        request.base = point.params;
        banded.Add(point);
        banded.AddSpread(RunUncertainty(request, WithThreads(1)).cases);
        plain.Add(point);
    });
    banded.Finish();
    plain.Finish();
    // Case 0 has one band, with one value for each of the 11 sweep steps.
    ASSERT_EQ(banded.Band(0).size(), 1U);
    EXPECT_EQ(banded.Band(0).front().size(), sweep.steps);
    // The P95 edge of the bands reaches above the highest curve, so the banded plot's output axis
    // tops out higher.
    EXPECT_GT(banded.Output().high, plain.Output().high);

    const std::string withBands = PathOf("bands.png");
    const std::string without = PathOf("plain.png");
    ASSERT_FALSE(WriteSweepPlot(withBands, PlotFormat::Png, 5, banded));
    ASSERT_FALSE(WriteSweepPlot(without, PlotFormat::Png, 5, plain));
    const QImage image(QString::fromStdString(withBands));
    const QImage plainImage(QString::fromStdString(without));
    // Case 1's band is the widest: it shows beyond the others below them. Without
    // bands only the edges of antialiased curves come near its colour.
    EXPECT_GT(CountPixelsNear(image, AtAlpha(kCaseColors[0], 60)), 2000);
    EXPECT_LT(CountPixelsNear(plainImage, AtAlpha(kCaseColors[0], 60)), 200);
}

} // namespace
} // namespace feedzone::cli
