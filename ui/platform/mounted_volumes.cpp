/*
 * Reads /proc/self/mountinfo into entries of mount path, type and source, keeps the last entry per
 * path and gives each a storage kind or drops it. StorageVolumes learns about the machine only
 * through a VolumeProbe, which MountedVolumes fills from the file system, sysfs removable flags
 * and the /dev/disk/by-label links; the result comes out in mount path order for VolumeEntryText
 * and VolumeHoldingFolder.
 */
#include "ui/platform/mounted_volumes.h"

#include <QByteArrayView>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace {

const std::set<QString> kNetworkTypes{
    QStringLiteral("nfs"),   QStringLiteral("nfs4"),      QStringLiteral("cifs"),
    QStringLiteral("smb3"),  QStringLiteral("smbfs"),     QStringLiteral("fuse.sshfs"),
    QStringLiteral("sshfs"), QStringLiteral("ncpfs"),     QStringLiteral("afs"),
    QStringLiteral("ceph"),  QStringLiteral("glusterfs"), QStringLiteral("fuse.glusterfs"),
    QStringLiteral("9p"),    QStringLiteral("virtiofs"),  QStringLiteral("davfs"),
};
const std::set<QString> kOpticalTypes{QStringLiteral("iso9660"), QStringLiteral("udf")};
const std::set<QString> kRamTypes{QStringLiteral("tmpfs"), QStringLiteral("ramfs")};
// Disk file systems whose source is not a device node.
const std::set<QString> kDevicelessDiskTypes{QStringLiteral("overlay"), QStringLiteral("zfs"),
                                              QStringLiteral("bcachefs")};
// Disk images and pseudo trees that hold no user storage even when backed by a device.
const std::set<QString> kExcludedDeviceTypes{QStringLiteral("squashfs"), QStringLiteral("devtmpfs")};
// System trees whose mounts are never storage of the user's.
const QStringList kSystemTrees{QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev")};

// A backslash escape for one byte: the marker that follows the backslash (none for
// the mount table's octal form), then the byte's code in a fixed number of digits.
struct ByteEscape {
    QByteArrayView marker;
    int digits;
    int base;
};

// The mount table writes \ooo in octal for spaces and other unsafe bytes.
constexpr ByteEscape kMountTableEscape{"", 3, 8};
// udev names the links of /dev/disk/by-label with \xHH in hexadecimal.
constexpr ByteEscape kUdevEscape{"x", 2, 16};

// Replaces each backslash, marker and full run of digits by the byte they encode: with the mount
// table form "a\040b" reads 040 in base 8, 32, giving "a b". A backslash too near the end, without
// the marker, or with digits that do not parse is copied as it stands.
QByteArray DecodeEscapes(const QByteArray& raw, const ByteEscape& escape)
{
    const qsizetype length = 1 + escape.marker.size() + escape.digits;
    QByteArray decoded;
    decoded.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const bool isEscape = raw[i] == '\\' && i + length - 1 < raw.size() &&
                              QByteArrayView(raw).sliced(i + 1, escape.marker.size()) == escape.marker;
        if (isEscape) {
            bool ok = false;
            const int code = raw.mid(i + 1 + escape.marker.size(), escape.digits).toInt(&ok, escape.base);
            if (ok) {
                decoded.append(static_cast<char>(code));
                // The loop's ++i then steps past the last digit.
                i += length - 1;
                continue;
            }
        }
        decoded.append(raw[i]);
    }
    return decoded;
}

QString DecodeMountField(const QByteArray& field)
{
    return QFile::decodeName(DecodeEscapes(field, kMountTableEscape));
}

// Whole components only: /media holds /media/usb but not /mediafiles. The root is a case of its
// own, since "/" plus "/" would ask for "//".
bool IsInsideFolder(const QString& path, const QString& folder)
{
    if (folder == QLatin1String("/")) {
        return path.startsWith(QLatin1Char('/'));
    }
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool IsInSystemTree(const QString& mountPath)
{
    return std::any_of(kSystemTrees.begin(), kSystemTrees.end(),
                       [&](const QString& tree) { return IsInsideFolder(mountPath, tree); });
}

// The first rule that matches wins: network, optical, RAM, deviceless disk types, then any other
// type mounted from a /dev/ node unless excluded. Anything else, such as proc, whose source is no
// device, has no kind.
std::optional<VolumeKind> KindOf(const MountEntry& entry, const VolumeProbe& probe)
{
    if (kNetworkTypes.count(entry.type) != 0) {
        return VolumeKind::Network;
    }
    if (kOpticalTypes.count(entry.type) != 0) {
        return VolumeKind::Optical;
    }
    if (kRamTypes.count(entry.type) != 0) {
        return VolumeKind::Ram;
    }
    if (kDevicelessDiskTypes.count(entry.type) != 0) {
        return VolumeKind::Fixed;
    }
    if (entry.source.startsWith(QLatin1String("/dev/")) && kExcludedDeviceTypes.count(entry.type) == 0) {
        return probe.isRemovable(entry.source) ? VolumeKind::Removable : VolumeKind::Fixed;
    }
    return std::nullopt;
}

QString ReadSysfsFlag(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLatin1(file.readAll().trimmed());
}

// A partition carries no removable flag of its own; its disk, one folder up, does.
bool IsRemovableDevice(const QString& device)
{
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    // The entries of /sys/class/block are links; for sdb1 the real folder ends in
    // .../block/sdb/sdb1, and its parent .../sdb holds the disk's removable flag read below.
    const QString blockFolder = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (blockFolder.isEmpty()) {
        return false;
    }
    QString flag = ReadSysfsFlag(blockFolder + QStringLiteral("/removable"));
    if (flag.isEmpty()) {
        flag = ReadSysfsFlag(QFileInfo(blockFolder).path() + QStringLiteral("/removable"));
    }
    return flag == QLatin1String("1");
}

QString DecodeUdevName(const QString& name)
{
    return QString::fromUtf8(DecodeEscapes(QFile::encodeName(name), kUdevEscape));
}

// Maps the real node path of each labelled device to its label; QDir::System lets through the
// links that lead to device nodes rather than regular files.
std::map<QString, QString> LabelsByDevice()
{
    std::map<QString, QString> labels;
    QDirIterator links(QStringLiteral("/dev/disk/by-label"), QDir::Files | QDir::System);
    while (links.hasNext()) {
        const QFileInfo link(links.next());
        labels[link.canonicalFilePath()] = DecodeUdevName(link.fileName());
    }
    return labels;
}

} // namespace

// The mount point is the fifth field; a lone "-" ends the optional fields and is followed by type
// and source. "22 1 8:1 / / rw shared:1 - ext4 /dev/sda1 rw" gives path /, type ext4, source
// /dev/sda1.
std::vector<MountEntry> ParseMountInfo(const QByteArray& mountInfo)
{
    std::vector<MountEntry> entries;
    const QList<QByteArray> lines = mountInfo.split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf(QByteArray("-"));
        // The separator must follow at least six fields and have two after it; empty and short
        // lines, such as the piece after the final newline, are skipped.
        if (fields.size() < 5 || separator < 6 || separator + 2 >= fields.size()) {
            continue;
        }
        entries.push_back({DecodeMountField(fields[4]), DecodeMountField(fields[separator + 1]),
                           DecodeMountField(fields[separator + 2])});
    }
    return entries;
}

std::vector<MountedVolume> StorageVolumes(const std::vector<MountEntry>& entries, const VolumeProbe& probe)
{
    // insert_or_assign lets a later line replace an earlier one on the same path; the map also
    // orders the volumes by mount path.
    std::map<QString, MountEntry> topmost;
    for (const MountEntry& entry : entries) {
        topmost.insert_or_assign(entry.mountPath, entry);
    }
    std::vector<MountedVolume> volumes;
    for (const auto& [mountPath, entry] : topmost) {
        if (IsInSystemTree(mountPath) || !probe.isFolder(mountPath)) {
            continue;
        }
        const std::optional<VolumeKind> kind = KindOf(entry, probe);
        if (!kind) {
            continue;
        }
        // Network sources are never looked up for a label.
        const QString label = *kind == VolumeKind::Network ? QString() : probe.labelOf(entry.source);
        volumes.push_back({mountPath, *kind, entry.source, label});
    }
    return volumes;
}

std::vector<MountedVolume> MountedVolumes()
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly)) {
        return {};
    }
    const std::map<QString, QString> labels = LabelsByDevice();
    const VolumeProbe probe{
        [](const QString& path) { return QFileInfo(path).isDir(); },
        IsRemovableDevice,
        [&labels](const QString& device) {
            const auto found = labels.find(QFileInfo(device).canonicalFilePath());
            return found == labels.end() ? QString() : found->second;
        },
    };
    return StorageVolumes(ParseMountInfo(table.readAll()), probe);
}

// Removable volumes show the mount path alone, network ones add the source, the rest the label in
// brackets: "/data [backup]", or "/data []" with no label.
QString VolumeEntryText(const MountedVolume& volume)
{
    switch (volume.kind) {
    case VolumeKind::Removable:
        return volume.mountPath;
    case VolumeKind::Network:
        return volume.mountPath + QLatin1Char(' ') + volume.source;
    case VolumeKind::Fixed:
    case VolumeKind::Optical:
    case VolumeKind::Ram:
        break;
    }
    return volume.mountPath + QStringLiteral(" [") + volume.label + QLatin1Char(']');
}

// Keeps the longest mount path holding folder: with / and /home listed, /home/user/docs gives the
// index of /home. Ties keep the earlier volume.
int VolumeHoldingFolder(const std::vector<MountedVolume>& volumes, const QString& folder)
{
    int best = -1;
    for (int index = 0; index < static_cast<int>(volumes.size()); ++index) {
        const QString& mountPath = volumes[static_cast<std::size_t>(index)].mountPath;
        const bool longer = best < 0 || mountPath.size() > volumes[static_cast<std::size_t>(best)].mountPath.size();
        if (IsInsideFolder(folder, mountPath) && longer) {
            best = index;
        }
    }
    return best;
}
