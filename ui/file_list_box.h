// The file list: the visible files of one folder, sorted ignoring case. Reading
// it makes its folder the current folder.
#pragma once

#include <QListWidget>
#include <QString>

class FileListBox : public QListWidget {
public:
    explicit FileListBox(QWidget* parent = nullptr);

    // Takes the folder the folder list hands over and reads it if it differs from
    // the list's own.
    void SetFolder(const QString& folder);

    // Makes the list's folder current and lists its files again. When the folder
    // cannot be entered it throws feedzone::IoFault and keeps its entries.
    void Read();

private:
    void ReadFolder(const QString& folder);

    QString m_folder;
};
