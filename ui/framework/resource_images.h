// The window's images, decoded when the program is built (ui/resources/bake_images)
// and held as resources of ready pixels: showing the window decodes no image.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <initializer_list>

// The baked image of that name (":/feedzone/images/NAME"); a null pixmap when
// there is none.
QPixmap ResourcePixmap(const QString& name);

// An icon of one baked image per size, each by its name.
QIcon ResourceIcon(std::initializer_list<QString> names);
