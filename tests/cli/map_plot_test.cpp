// The map's picture as files: the PNG's pixels hold the greys of the classes the
// map crosses and the ends of the colour scale; the SVG, which must parse, names
// the case, the quantity, the axes, the greys, the contour levels and the zone's
// limit; a folder that does not exist is a file that cannot be opened.
#include "figures/map_colors.h"
#include "figures/map_picture.h"
#include "cli/plot/map_plot.h"
#include "model/parameter_table.h"
#include "tests/cli/plot_test_support.h"
#include "tests/support/temp_folder.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace feedzone::cli {
namespace {

constexpr std::size_t kH = 1;
constexpr std::size_t kPR = 6;

// Channel heights across half the barrel by pressure ratios from below 1 to
// beyond the zone's reach: every class, and pr_max across.
struct MixedMap {
    MixedMap()
    {
        RunMap(request, WithThreads(2), [this](const MapChunk& chunk) { grid.Add(chunk); });
        picture = MakeMapPicture(request, grid);
        AddContours(picture, grid);
    }

    MapRequest request{{MapAxis{kH, 0.1, 4.0, 80, SweepSpacing::Even}, MapAxis{kPR, 0.5, 1e40, 90, SweepSpacing::Logarithmic}},
                       kDefaultParameters};
    MapGrid grid{request, kMapPictureCells, 0, MapQuantity::Output, 0.0};
    MapPicture picture;
};

TEST(MapPlot, PngHoldsTheGreysOfEveryClassAndTheScalesEnds)
{
    const test::TempFolder folder("feedzone-map-plot-");
    const MixedMap map;
    const std::string path = folder.File("map.png");
    ASSERT_FALSE(WriteMapPlot(path, PlotFormat::Png, map.request, {0, MapQuantity::Output}, map.picture).has_value());
    const QImage image(QString::fromStdString(path));
    ASSERT_EQ(image.size(), QSize(1200, 800));
    std::set<QRgb> colors;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colors.insert(image.pixel(x, y) | 0xff000000U);
        }
    }
    const auto has = [&colors](const PlotColor& color) { return colors.contains(qRgb(color.red, color.green, color.blue)); };
    for (const PlotColor& grey : {kMapFaultGrey, kMapRejectedGrey, kMapOutsideRangeGrey}) {
        EXPECT_TRUE(has(grey)) << grey.red;
    }
    EXPECT_TRUE(has(ViridisColor(0.0)));
    EXPECT_TRUE(has(ViridisColor(1.0)));
}

TEST(MapPlot, SvgNamesWhatItShows)
{
    const test::TempFolder folder("feedzone-map-plot-");
    const MixedMap map;
    const std::string path = folder.File("map.svg");
    ASSERT_FALSE(WriteMapPlot(path, PlotFormat::Svg, map.request, {0, MapQuantity::Angle}, map.picture).has_value());
    // Qt writes a text as runs of one font each: the texts are joined by one space.
    const std::vector<QString> texts = SvgTexts(path);
    QString joined;
    for (const QString& text : texts) {
        joined += text + QLatin1Char(' ');
    }
    const auto contains = [&texts](const QString& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_TRUE(joined.contains(QStringLiteral("Case 1: full friction, pressure rise: conveying angle φ (°) over H and PR")))
        << joined.toStdString();
    for (const char* text : {"channel height H (cm)", "pressure ratio PR (-)", "run faults", "case 1 negative: rejected",
                             "outside the physical range", "pr_max", "1e+20"}) {
        EXPECT_TRUE(contains(QString::fromUtf8(text))) << text;
    }
    ASSERT_FALSE(map.picture.contours.empty());
    const bool labelled = std::any_of(map.picture.contours.begin(), map.picture.contours.end(), [&](const ContourSet& set) {
        return contains(QString::number(set.level, 'g', 6));
    });
    EXPECT_TRUE(labelled);
}

TEST(MapPlot, AFolderThatDoesNotExistCannotBeOpened)
{
    const test::TempFolder folder("feedzone-map-plot-");
    const MixedMap map;
    const auto failure =
        WriteMapPlot(folder.File("missing/map.png"), PlotFormat::Png, map.request, {0, MapQuantity::Output}, map.picture);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->status, ExitStatus::CannotOpen);
}

} // namespace
} // namespace feedzone::cli
