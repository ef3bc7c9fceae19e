// Images of the program and of Qt's own resources, read as PNG straight away:
// left to guess the format, Qt first loads every image plugin it has and asks each.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <initializer_list>

// The PNG image at path; a null pixmap when it cannot be read.
QPixmap ResourcePixmap(const QString& path);

// An icon of one PNG image per size, each at its path.
QIcon ResourceIcon(std::initializer_list<QString> paths);
