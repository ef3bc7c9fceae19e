// Build step: decodes the window's images once, when the program is built, into the
// pixels the window draws, so that starting the window copies pixels instead of
// loading Qt's image readers and decoding PNG.
//
// Usage: feedzone_bake_images FOLDER NAME=IMAGE...
// Each IMAGE (a file, or one of Qt's own ":/" resources) is written to FOLDER/NAME in
// the layout of ui/framework/baked_image_layout.h.
#include "ui/framework/baked_image_layout.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

void Complain(const QString& what)
{
    const std::string line = "feedzone_bake_images: " + what.toStdString() + '\n';
    std::fputs(line.c_str(), stderr);
}

bool Bake(const QString& image, const QString& baked)
{
    const QImage source(image, "png");
    if (source.isNull()) {
        Complain("cannot read " + image);
        return false;
    }
    const QImage pixels = source.convertToFormat(kBakedImageFormat);
    const BakedImageSize size{static_cast<std::uint32_t>(pixels.width()),
                              static_cast<std::uint32_t>(pixels.height())};
    QFile file(baked);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   file.write(reinterpret_cast<const char*>(&size), sizeof size) == qint64{sizeof size};
    const qint64 rowBytes = qint64{pixels.width()} * kBakedImageBytesPerPixel;
    for (int row = 0; written && row < pixels.height(); ++row) {
        written = file.write(reinterpret_cast<const char*>(pixels.constScanLine(row)), rowBytes) == rowBytes;
    }
    if (!written || !file.flush()) {
        Complain("cannot write " + baked);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt's own images are resources of its widgets library; naming one of its
    // classes keeps that library, and so its resources, loaded.
    static_cast<void>(QWidget::staticMetaObject.className());
    if (argc < 3) {
        Complain(QStringLiteral("usage: feedzone_bake_images FOLDER NAME=IMAGE..."));
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int index = 2; index < argc; ++index) {
        const QString argument = QString::fromLocal8Bit(argv[index]);
        const qsizetype split = argument.indexOf(QLatin1Char('='));
        if (split <= 0 || !Bake(argument.mid(split + 1), folder + QLatin1Char('/') + argument.left(split))) {
            return 1;
        }
    }
    return 0;
}
