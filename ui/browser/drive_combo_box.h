// The drive box: the mounted storage volumes, each keeping its own current folder.
// Choosing one opens its folder in the folder list; the box follows the folder list
// to the volume that holds the current folder.
#pragma once

#include "ui/platform/mounted_volumes.h"

#include <QByteArray>
#include <QComboBox>
#include <QIcon>

#include <map>
#include <vector>

class DirectoryListBox;

class DriveComboBox : public QComboBox {
public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    // Links the folder list and shows the volumes of this machine.
    void SetDirList(DirectoryListBox* dirList);

    // Lists volumes, each at its mount path, and selects the one that holds the
    // folder list's folder there.
    void ShowVolumes(std::vector<MountedVolume> volumes);

private:
    void ChooseVolume(int index);
    void FollowFolder(const QByteArray& folder);
    const QIcon& GlyphOf(VolumeKind kind);

    DirectoryListBox* m_dirList = nullptr;
    std::vector<MountedVolume> m_volumes;
    std::vector<QByteArray> m_folders;
    int m_current = -1;
    std::map<VolumeKind, QIcon> m_glyphs;
};
