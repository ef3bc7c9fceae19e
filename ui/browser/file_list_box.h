// The file list: the visible files of one folder, sorted ignoring case. Reading
// it makes its folder the current folder.
#pragma once

#include "ui/platform/working_folder.h"

#include <QListWidget>

class FileListBox : public QListWidget {
public:
    explicit FileListBox(QWidget* parent = nullptr);

    // Takes the folder the folder list hands over and, if it differs from the
    // list's own, clears the list and reads it.
    void SetFolder(const WorkingFolder& folder);

    // Makes the list's folder current and lists its files again. When the folder
    // cannot be entered or read it throws std::system_error and keeps its entries.
    void Read();

private:
    WorkingFolder m_folder;
};
