// The mounted volumes the drive box offers: read from the kernel's mount table,
// storage kinds only (pseudo file systems left out), sorted by mount path.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

enum class VolumeKind { Fixed, Removable, Network, Optical, Ram };

struct MountedVolume {
    QString mountPath;
    VolumeKind kind = VolumeKind::Fixed;
    QString source;  // device or remote source as the mount table names it
    QString label;   // volume label, empty when it has none
};

// One line of the mount table as it stands: mount point, type and source, with the
// table's octal escapes decoded.
struct MountEntry {
    QString mountPath;
    QString type;
    QString source;
};

std::vector<MountEntry> ParseMountInfo(const QByteArray& mountInfo);

// What the drive box needs to know of the machine beyond the mount table.
struct VolumeProbe {
    std::function<bool(const QString& path)> isFolder;
    std::function<bool(const QString& device)> isRemovable;
    std::function<QString(const QString& device)> labelOf;
};

// The storage volumes of the table, one per mount path (the last mount on a path
// hides the earlier ones), sorted by mount path.
std::vector<MountedVolume> StorageVolumes(const std::vector<MountEntry>& entries, const VolumeProbe& probe);

// The volumes of this machine now.
std::vector<MountedVolume> MountedVolumes();

// The drive box text: the mount path, then the label in brackets for fixed,
// optical and RAM volumes, or the remote source for network volumes.
QString VolumeEntryText(const MountedVolume& volume);

// Index of the volume whose mount path holds folder most closely, or -1.
int VolumeHoldingFolder(const std::vector<MountedVolume>& volumes, const QString& folder);
