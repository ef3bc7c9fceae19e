#include "ui/browser/drive_combo_box.h"

#include "ui/browser/directory_list_box.h"
#include "ui/browser/drive_box_accessible.h"
#include "ui/framework/message_boxes.h"
#include "ui/framework/resource_images.h"

#include <QFile>
#include <QStyle>

#include <utility>

namespace {

struct DriveGlyph {
    QStyle::StandardPixmap standard;
    const char* image;  // the style's own image (baked with ours), shown without a desktop theme
};

DriveGlyph DriveGlyphOf(VolumeKind kind)
{
    switch (kind) {
    case VolumeKind::Removable:
        return {QStyle::SP_DriveFDIcon, "floppy"};
    case VolumeKind::Network:
        return {QStyle::SP_DriveNetIcon, "networkdrive"};
    case VolumeKind::Optical:
        return {QStyle::SP_DriveCDIcon, "cdr"};
    case VolumeKind::Fixed:
    case VolumeKind::Ram:
        break;
    }
    return {QStyle::SP_DriveHDIcon, "harddrive"};
}

// The style's drive icon. Without a desktop icon theme, where only the fallback
// theme of application icons is there to search, the style shows its own images;
// their baked copies are shown here directly, as the style's search of the theme
// folders costs more than the rest of the drive box together. The box draws its
// icons at 16 and at most 32 pixels.
QIcon DriveIcon(const QStyle& style, VolumeKind kind)
{
    const DriveGlyph glyph = DriveGlyphOf(kind);
    const QString theme = QIcon::themeName();
    if (!theme.isEmpty() && theme != QIcon::fallbackThemeName()) {
        return style.standardIcon(glyph.standard);
    }
    const QString stem = QLatin1String(glyph.image);
    return ResourceIcon({stem + QStringLiteral("-16"), stem + QStringLiteral("-32")});
}

} // namespace

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent)
{
    QAccessible::installFactory(DriveBoxAccessible::ForDriveBox);
    connect(this, &QComboBox::activated, this, [this](int index) {
        GuardEventHandler([this, index] { ChooseVolume(index); });
    });
}

void DriveComboBox::SetDirList(DirectoryListBox* dirList)
{
    m_dirList = dirList;
    connect(m_dirList, &DirectoryListBox::FolderOpened, this, &DriveComboBox::FollowFolder);
    ShowVolumes(MountedVolumes());
}

void DriveComboBox::ShowVolumes(std::vector<MountedVolume> volumes)
{
    m_volumes = std::move(volumes);
    m_folders.clear();
    clear();
    for (const MountedVolume& volume : m_volumes) {
        m_folders.push_back(QFile::encodeName(volume.mountPath));
        addItem(GlyphOf(volume.kind), VolumeEntryText(volume));
    }
    FollowFolder(m_dirList->Folder().Path());
}

const QIcon& DriveComboBox::GlyphOf(VolumeKind kind)
{
    const auto found = m_glyphs.find(kind);
    if (found != m_glyphs.end()) {
        return found->second;
    }
    return m_glyphs.emplace(kind, DriveIcon(*style(), kind)).first->second;
}

void DriveComboBox::ChooseVolume(int index)
{
    if (index == m_current) {
        return;
    }
    // The chosen drive stays shown and selected even when its folder cannot be
    // entered; the folder list then stays where it was.
    m_current = index;
    m_dirList->OpenFolder(m_folders[static_cast<std::size_t>(index)]);
}

void DriveComboBox::FollowFolder(const QByteArray& folder)
{
    m_current = VolumeHoldingFolder(m_volumes, QFile::decodeName(folder));
    if (m_current >= 0) {
        m_folders[static_cast<std::size_t>(m_current)] = folder;
    }
    setCurrentIndex(m_current);
}
