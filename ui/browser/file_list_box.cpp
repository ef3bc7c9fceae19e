/*
 * Lists the file names of one WorkingFolder, one item per name, with a single selection and
 * 12-pixel rows; SetFolder replaces the folder and reads it, and Read enters the folder and
 * refills the list from it.
 */
#include "ui/browser/file_list_box.h"

#include "ui/browser/list_item_delegate.h"

namespace {

constexpr int kItemHeight = 12;

} // namespace

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new ListItemDelegate(kItemHeight, 0, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileListBox::SetFolder(const WorkingFolder& folder)
{
    // While the held folder is not open, any folder handed over is taken, even one with the same
    // path.
    if (!m_folder.IsOpen() || folder.Path() != m_folder.Path()) {
        m_folder = folder;
        clear();
        Read();
    }
}

void FileListBox::Read()
{
    m_folder.Enter();
    const std::vector<QByteArray> names = m_folder.Entries(EntryKind::Files);
    // Clearing waits until the names are at hand.
    clear();
    for (const QByteArray& name : names) {
        addItem(ShownName(name));
    }
}
