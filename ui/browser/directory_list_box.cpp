/*
 * Shows a folder and its surroundings as one flat, indented list. Each entry stores, under
 * kPathRole, the way to its folder relative to the list's folder. A double-click passes that way
 * to OpenFolder. OpenFolder enters the folder, and ShowFolder then rebuilds the entries, emits
 * FolderOpened and passes the folder to the file list. ShowFolder dereferences m_fileList, so
 * SetFileList has to run before any folder is shown.
 */
#include "ui/browser/directory_list_box.h"

#include "ui/browser/file_list_box.h"
#include "ui/browser/list_item_delegate.h"
#include "ui/framework/message_boxes.h"
#include "ui/framework/resource_images.h"

#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr int kItemHeight = 16;
constexpr int kIndentStep = 8;
constexpr int kPathRole = Qt::UserRole;

// The way from a folder up to its ancestor levels above it.
QByteArray PathUp(qsizetype levels)
{
    // For levels 2, "../" repeated gives "../../../" minus nothing yet; "../" twice is "../../",
    // and chopping the slash leaves "../..". For levels 0 the way is ".", the folder itself.
    return levels == 0 ? QByteArray(".") : QByteArray("../").repeated(levels).chopped(1);
}

} // namespace
DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListWidget(parent),
      m_openGlyph(ResourcePixmap(QStringLiteral("folder_open"))),
      m_currentGlyph(ResourcePixmap(QStringLiteral("folder_current"))),
      m_closedGlyph(ResourcePixmap(QStringLiteral("folder_closed")))
{
    setItemDelegate(new ListItemDelegate(kItemHeight, kIndentStep, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 14));
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The stored bytes are used, not the shown text, because the text of a name that is not
        // UTF-8 holds replacement characters.
        GuardEventHandler([this, item] { OpenFolder(item->data(kPathRole).toByteArray()); });
    });
}

void DirectoryListBox::SetFileList(FileListBox* fileList)
{
    m_fileList = fileList;
    ShowFolder(WorkingFolder::Current());
}

void DirectoryListBox::OpenFolder(const QByteArray& path)
{
    // If entering throws, ShowFolder is skipped, so m_folder and both lists keep what they had.
    m_folder.EnterRelative(path);
    ShowFolder(WorkingFolder::Current());
}

void DirectoryListBox::ShowFolder(WorkingFolder folder)
{
    m_folder = std::move(folder);
    Rebuild();
    emit FolderOpened(m_folder.Path());
    m_fileList->SetFolder(m_folder);
}

// The root, the folders from the root down to the list's folder, then its
// sub-folders; each entry keeps the way to its folder from the list's folder.
void DirectoryListBox::Rebuild()
{
    clear();
    // Splitting "/home/u" gives "", "home" and "u"; the empty pieces are dropped, leaving a depth
    // of 2.
    QList<QByteArray> names = m_folder.Path().split('/');
    names.removeIf([](const QByteArray& name) { return name.isEmpty(); });
    const qsizetype depthBelowRoot = names.size();
    AddEntry(QStringLiteral("/"), QByteArray("/"), 0, names.isEmpty() ? m_currentGlyph : m_openGlyph);
    for (qsizetype depth = 1; depth <= depthBelowRoot; ++depth) {
        // For "/home/u", "home" gets the way ".." and "u" gets "." at depth 2, and only "u" gets
        // the current glyph. The root is current only when no names remain.
        AddEntry(ShownName(names[depth - 1]), PathUp(depthBelowRoot - depth), static_cast<int>(depth),
                 depth == depthBelowRoot ? m_currentGlyph : m_openGlyph);
    }
    // This is set before the sub-folders are added, so the current row is the list's own folder.
    setCurrentRow(count() - 1);
    std::vector<QByteArray> subfolders;
    try {
        subfolders = m_folder.Entries(EntryKind::Folders);
    } catch (const std::system_error&) {
        // The file list reads the same folder and reports why it cannot be read.
    }
    for (const QByteArray& name : subfolders) {
        // Sub-folder ways are bare names relative to the list's folder, indented one level deeper.
        AddEntry(ShownName(name), name, static_cast<int>(depthBelowRoot) + 1, m_closedGlyph);
    }
}

void DirectoryListBox::AddEntry(const QString& text, const QByteArray& path, int depth, const QIcon& glyph)
{
    auto* item = new QListWidgetItem(glyph, text, this);
    item->setData(kPathRole, path);
    item->setData(kItemDepthRole, depth);
}
