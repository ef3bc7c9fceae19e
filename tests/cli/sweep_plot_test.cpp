#include "cli/plot/sweep_plot.h"

#include "analysis/sweep.h"
#include "tests/cli/cli_test_support.h"
#include "tests/support/temp_folder.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace feedzone::cli {
namespace {

constexpr std::size_t kLengthToDiameter = 2;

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

// The text of every <text> element of an SVG file, which must parse as XML.
std::vector<QString> SvgTexts(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::vector<QString> texts;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("text")) {
            texts.push_back(xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified());
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texts;
}

bool Contains(const std::vector<QString>& texts, std::string_view wanted)
{
    const QString text = QString::fromUtf8(wanted.data(), static_cast<qsizetype>(wanted.size()));
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Pixels within a small distance of the colour drawn over white.
int CountPixelsNear(const QImage& image, const PlotColor& color)
{
    const double alpha = color.alpha / 255.0;
    const auto over = [alpha](int channel) { return static_cast<int>(channel * alpha + 255.0 * (1.0 - alpha) + 0.5); };
    const QColor wanted(over(color.red), over(color.green), over(color.blue));
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - wanted.red()) <= 3 && std::abs(pixel.green() - wanted.green()) <= 3 &&
                std::abs(pixel.blue() - wanted.blue()) <= 3) {
                ++count;
            }
        }
    }
    return count;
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

TEST_F(SweepPlotTest, AllOkSweepHasNoShade)
{
    const std::string path = PathOf("ok.png");
    ASSERT_FALSE(WriteSweepPlot(path, PlotFormat::Png, kLengthToDiameter,
                                PlotData::Of(ComputeSweep({kLengthToDiameter, 2.0, 8.0, 25, test::DefaultParameters()}))));
    const QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(CountPixelsNear(image, kRejectedShade), 0);
    EXPECT_EQ(CountPixelsNear(image, kFaultShade), 0);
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
