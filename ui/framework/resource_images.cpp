#include "ui/framework/resource_images.h"

#include <QImageReader>

QPixmap ResourcePixmap(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon ResourceIcon(std::initializer_list<QString> paths)
{
    QIcon icon;
    for (const QString& path : paths) {
        icon.addPixmap(ResourcePixmap(path));
    }
    return icon;
}
