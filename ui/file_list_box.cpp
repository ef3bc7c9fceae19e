/*
 * Lists the files of one folder, given by path, sorted by name ignoring case; reading enters the
 * folder before listing.
 */
#include "file_list_box.h"

#include "list_item_delegate.h"
#include "working_folder.h"

#include <QDir>

namespace {

constexpr int kItemHeight = 12;

} // namespace

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new ListItemDelegate(kItemHeight, 0, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileListBox::SetFolder(const QString& folder)
{
    // m_folder changes only once ReadFolder has returned, so if reading leaves by an exception the
    // old folder stays held and the same folder is tried again next time.
    if (folder != m_folder) {
        ReadFolder(folder);
        m_folder = folder;
    }
}

void FileListBox::Read()
{
    ReadFolder(m_folder);
}

void FileListBox::ReadFolder(const QString& folder)
{
    EnterFolder(folder);
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    clear();
    addItems(names);
}
