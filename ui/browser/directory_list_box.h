// The folder list: "/", every folder down to the current one, then its visible
// sub-folders. A double-click opens an entry, which makes it the current folder
// and hands it on to the file list; Enter is left to the form.
#pragma once

#include "ui/platform/working_folder.h"

#include <QByteArray>
#include <QIcon>
#include <QListWidget>
#include <QString>

class FileListBox;

class DirectoryListBox : public QListWidget {
    Q_OBJECT

public:
    explicit DirectoryListBox(QWidget* parent = nullptr);

    // Links the file list and shows the current folder in both.
    void SetFileList(FileListBox* fileList);

    const WorkingFolder& Folder() const { return m_folder; }

    // Enters the folder at path, absolute or relative to the list's folder, and
    // shows it. When it cannot be entered this throws std::system_error and the
    // lists and the current folder stay as they were.
    void OpenFolder(const QByteArray& path);

signals:
    void FolderOpened(const QByteArray& path);

private:
    void ShowFolder(WorkingFolder folder);
    void Rebuild();
    void AddEntry(const QString& text, const QByteArray& path, int depth, const QIcon& glyph);

    QIcon m_openGlyph;
    QIcon m_currentGlyph;
    QIcon m_closedGlyph;
    FileListBox* m_fileList = nullptr;
    WorkingFolder m_folder;
};
