// The window's baked images against the PNG images they were baked from: every
// pixel the window draws must be the one Qt's PNG reader gives.
#include "ui/framework/resource_images.h"

#include <QApplication>
#include <QColorSpace>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace {

struct BakedImageCase {
    const char* name;
    QString source;
};

QString Ours(const char* image)
{
    return QStringLiteral(FEEDZONE_IMAGE_SOURCE_DIR "/") + QLatin1String(image) + QStringLiteral(".png");
}

QString Styles(const char* image)
{
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + QLatin1String(image) +
           QStringLiteral(".png");
}

// What the window showed when it read its PNG images. The colour space a PNG
// names goes with it, but drawing ignores it: the pixels are what counts.
QImage DecodedPixels(const QString& source)
{
    QImage pixels = QPixmap::fromImage(QImage(source, "png")).toImage();
    pixels.setColorSpace(QColorSpace());
    return pixels;
}

class ResourceImages : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "resource_images_test";
        static char* argv[] = {name, nullptr};
        static QApplication application(argc, argv);
    }
};

TEST_F(ResourceImages, BakedImagesShowTheSourcePixels)
{
    const BakedImageCase cases[] = {
        {"picture", Ours("picture")},
        {"icon", Ours("icon")},
        {"check", Ours("check")},
        {"door", Ours("door")},
        {"folder_closed", Ours("folder_closed")},
        {"folder_open", Ours("folder_open")},
        {"folder_current", Ours("folder_current")},
        {"harddrive-16", Styles("harddrive-16")},
        {"harddrive-32", Styles("harddrive-32")},
        {"floppy-16", Styles("floppy-16")},
        {"floppy-32", Styles("floppy-32")},
        {"cdr-16", Styles("cdr-16")},
        {"cdr-32", Styles("cdr-32")},
        {"networkdrive-16", Styles("networkdrive-16")},
        {"networkdrive-32", Styles("networkdrive-32")},
    };
    for (const BakedImageCase& image : cases) {
        const QImage expected = DecodedPixels(image.source);
        ASSERT_FALSE(expected.isNull()) << image.name;
        const QPixmap baked = ResourcePixmap(QLatin1String(image.name));
        EXPECT_EQ(baked.hasAlphaChannel(), QPixmap::fromImage(QImage(image.source, "png")).hasAlphaChannel())
            << image.name;
        EXPECT_EQ(baked.toImage(), expected) << image.name;
    }
}

TEST_F(ResourceImages, UnknownNameGivesNoImage)
{
    EXPECT_TRUE(ResourcePixmap(QStringLiteral("no_such_image")).isNull());
    EXPECT_TRUE(ResourceIcon({QStringLiteral("no_such_image")}).availableSizes().isEmpty());
}

TEST_F(ResourceImages, IconHoldsOneImagePerSize)
{
    const QIcon icon = ResourceIcon({QStringLiteral("harddrive-16"), QStringLiteral("harddrive-32")});
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
}

} // namespace
