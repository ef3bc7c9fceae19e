#include "ui/framework/resource_images.h"

#include <QImage>
#include <QResource>

#include <cstdint>
#include <cstring>

namespace {

// A baked image: its width and height as 32-bit numbers, then its rows of
// premultiplied 32-bit ARGB, all in the machine's byte order.
QImage BakedImage(const QByteArray& data)
{
    std::uint32_t size[2] = {};
    if (static_cast<std::size_t>(data.size()) < sizeof size) {
        return {};
    }
    std::memcpy(size, data.constData(), sizeof size);
    const auto pixelBytes = static_cast<std::uint64_t>(data.size()) - sizeof size;
    if (size[0] == 0 || size[1] == 0 || pixelBytes != std::uint64_t{size[0]} * size[1] * 4) {
        return {};
    }
    QImage image(static_cast<int>(size[0]), static_cast<int>(size[1]), QImage::Format_ARGB32_Premultiplied);
    const qsizetype rowBytes = qsizetype{image.width()} * 4;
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
