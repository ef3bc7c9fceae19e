/*
 * Loads baked images from the program's resources: a BakedImageSize header, then tightly packed
 * rows copied into a QImage of the baked format and wrapped as pixmaps or icons.
 */
#include "ui/framework/resource_images.h"

#include "ui/framework/baked_image_layout.h"

#include <QImage>
#include <QResource>

#include <cstdint>
#include <cstring>

namespace {

// Null for data shorter than the header, a zero side, or a length that disagrees: 16 by 16 needs
// exactly 256 times kBakedImageBytesPerPixel bytes after the header.
QImage BakedImage(const QByteArray& data)
{
    BakedImageSize size;
    if (static_cast<std::size_t>(data.size()) < sizeof size) {
        return {};
    }
    std::memcpy(&size, data.constData(), sizeof size);
    const auto pixelBytes = static_cast<std::uint64_t>(data.size()) - sizeof size;
    if (size.width == 0 || size.height == 0 ||
        pixelBytes != std::uint64_t{size.width} * size.height * kBakedImageBytesPerPixel) {
        return {};
    }
    QImage image(static_cast<int>(size.width), static_cast<int>(size.height), kBakedImageFormat);
    const qsizetype rowBytes = qsizetype{image.width()} * kBakedImageBytesPerPixel;
    // Row by row, since QImage may pad each scan line while the baked rows have no padding.
    for (int row = 0; row < image.height(); ++row) {
        std::memcpy(image.scanLine(row), data.constData() + sizeof size + row * rowBytes, rowBytes);
    }
    return image;
}

} // namespace

QPixmap ResourcePixmap(const QString& name)
{
    const QResource resource(QStringLiteral(":/feedzone/images/") + name);
    return QPixmap::fromImage(BakedImage(resource.uncompressedData()));
}

QIcon ResourceIcon(std::initializer_list<QString> names)
{
    QIcon icon;
    for (const QString& name : names) {
        icon.addPixmap(ResourcePixmap(name));
    }
    return icon;
}
