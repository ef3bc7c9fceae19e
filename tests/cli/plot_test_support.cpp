/*
 * Reads pictures back for the plot tests: SvgTexts gathers the simplified text of each SVG <text>
 * element through a streaming XML reader, Contains looks a UTF-8 text up among them, and
 * CountPixelsNear counts the pixels of a PNG within 3 per channel of a colour blended over white.
 */
#include "tests/cli/plot_test_support.h"

#include <QColor>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace feedzone::cli {

std::vector<QString> SvgTexts(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // EXPECT, not ASSERT: a file that does not open fails the test, yet the function still returns
    // what the reader yields.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::vector<QString> texts;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("text")) {
            // Text in child elements is included, so runs of one font nested in a text element
            // join into one string; simplified() turns line breaks and runs of spaces into single
            // spaces.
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
    // Blends over white as channel * a + 255 * (1 - a), rounded by adding 0.5: red 0 at alpha 128
    // gives 255 * 127 / 255 + 0.5 = 127.5, so 127.
    const double alpha = color.alpha / 255.0;
    const auto over = [alpha](int channel) { return static_cast<int>(channel * alpha + 255.0 * (1.0 - alpha) + 0.5); };
    const QColor wanted(over(color.red), over(color.green), over(color.blue));
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may differ by up to 3 from the blended colour.
            if (std::abs(pixel.red() - wanted.red()) <= 3 && std::abs(pixel.green() - wanted.green()) <= 3 &&
                std::abs(pixel.blue() - wanted.blue()) <= 3) {
                ++count;
            }
        }
    }
    return count;
}


} // namespace feedzone::cli
