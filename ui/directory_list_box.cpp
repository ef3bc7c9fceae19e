/*
 * Shows the current folder as a chain of open folders from the root down, with the last one marked
 * current, followed by its subfolders one level deeper; double-clicking an entry opens its stored
 * path. Opening a folder enters it, rebuilds this list, passes the folder to the file list and
 * announces it with FolderOpened. SetFileList must come before any opening, as both paths use the
 * file list.
 */
#include "directory_list_box.h"

#include "file_list_box.h"
#include "list_item_delegate.h"
#include "message_boxes.h"
#include "working_folder.h"

#include <QDir>

namespace {

constexpr int kItemHeight = 16;
constexpr int kIndentStep = 8;
// Holds each item's full path; the depth sits one role higher, in kItemDepthRole.
constexpr int kPathRole = Qt::UserRole;

QString ChildPath(const QString& folder, const QString& name)
{
    // Avoids a doubled slash under the root: "/" and "usr" give "/usr", and "/usr" and "lib" give
    // "/usr/lib".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListWidget(parent),
      m_openGlyph(QPixmap(QStringLiteral(":/feedzone/folder_open"))),
      m_currentGlyph(QPixmap(QStringLiteral(":/feedzone/folder_current"))),
      m_closedGlyph(QPixmap(QStringLiteral(":/feedzone/folder_closed")))
{
    setItemDelegate(new ListItemDelegate(kItemHeight, kIndentStep, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 14));
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        GuardEventHandler([this, item] { OpenFolder(item->data(kPathRole).toString()); });
    });
}

void DirectoryListBox::SetFileList(FileListBox* fileList)
{
    m_fileList = fileList;
    m_folder = CurrentFolder();
    Rebuild();
    m_fileList->SetFolder(m_folder);
}

void DirectoryListBox::OpenFolder(const QString& folder)
{
    EnterFolder(folder);
    // The held folder comes from CurrentFolder() after entering, not from the argument as given.
    m_folder = CurrentFolder();
    Rebuild();
    m_fileList->SetFolder(m_folder);
    emit FolderOpened(m_folder);
}

void DirectoryListBox::Rebuild()
{
    clear();
    const QStringList parts = m_folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    // The root is always the first entry, at depth 0; it carries the current glyph only when the
    // folder is the root itself.
    AddEntry(path, path, 0, parts.isEmpty() ? m_currentGlyph : m_openGlyph);
    // Example: for "/usr/lib" the parts are usr and lib, giving / at depth 0, usr at 1 and lib at
    // 2 with the current glyph.
    for (qsizetype depth = 1; depth <= parts.size(); ++depth) {
        path = ChildPath(path, parts[depth - 1]);
        AddEntry(parts[depth - 1], path, static_cast<int>(depth), depth == parts.size() ? m_currentGlyph : m_openGlyph);
    }
    // Selects the current folder, the last path entry, before the subfolders are appended below
    // it.
    setCurrentRow(count() - 1);
    // Subfolders are sorted by name ignoring case, without . and ..; a folder that cannot be
    // listed adds none.
    const QStringList subfolders =
        QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders) {
        AddEntry(name, ChildPath(m_folder, name), static_cast<int>(parts.size()) + 1, m_closedGlyph);
    }
}

void DirectoryListBox::AddEntry(const QString& text, const QString& path, int depth, const QIcon& glyph)
{
    // Passing this as parent inserts the item into the list, which owns it.
    auto* item = new QListWidgetItem(glyph, text, this);
    item->setData(kPathRole, path);
    item->setData(kItemDepthRole, depth);
}
