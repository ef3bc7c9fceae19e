#include "ui/browser/drive_combo_box.h"

#include "ui/browser/directory_list_box.h"
#include "ui/browser/drive_box_accessible.h"
#include "ui/framework/message_boxes.h"

#include <QFile>
#include <QStyle>

#include <utility>

namespace {

QStyle::StandardPixmap GlyphOf(VolumeKind kind)
{
    switch (kind) {
    case VolumeKind::Removable:
        return QStyle::SP_DriveFDIcon;
    case VolumeKind::Network:
        return QStyle::SP_DriveNetIcon;
    case VolumeKind::Optical:
        return QStyle::SP_DriveCDIcon;
    case VolumeKind::Fixed:
    case VolumeKind::Ram:
        break;
    }
    return QStyle::SP_DriveHDIcon;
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
        addItem(style()->standardIcon(GlyphOf(volume.kind)), VolumeEntryText(volume));
    }
    FollowFolder(m_dirList->Folder().Path());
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
