// The front end's pure rules: the application title from the executable's name,
// the decimal separator taken from a locale, and the drive box's volume table.
#include "ui/forms/main_window.h"
#include "ui/framework/application.h"
#include "ui/platform/mounted_volumes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Each row pairs a path with the title it must give. Only the file name counts, and it is cut at
// its first dot, so "./my.tool.bin" gives "my". Characters after the first are lowered, so
// "FEEDZONE.EXE" gives "Feedzone", and non-ASCII letters read through fromUtf8 keep their form. A
// name that starts with a dot leaves nothing before the cut and gives an empty title.
TEST(ApplicationTitle, CutsAtTheFirstDotAndLowersAllButTheFirstCharacter)
{
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/feedzone", "feedzone"},
        {"/opt/FEEDZONE.EXE", "Feedzone"},
        {"./my.tool.bin", "my"},
        {"/x/Ärger.Bin", "Ärger"},
        {"/x/.hidden", ""},
    };
    // Every row goes through the same EXPECT_EQ, so SCOPED_TRACE puts the path of a failing row
    // into the report.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.path);
        EXPECT_EQ(ApplicationTitleFromPath(QString::fromUtf8(entry.path)), QString::fromUtf8(entry.title));
    }
}

// The separator comes from the locale's own decimal point. English gives '.', German and French
// give ','. By the test's name, the Egyptian Arabic point is not a single byte, so '.' is used in
// its place.
TEST(DecimalSeparator, IsTheLocalesPointOrAFullStopWhenThatIsNotOneByte)
{
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        char separator;
    } cases[] = {
        {QLocale::English, QLocale::UnitedStates, '.'},
        {QLocale::German, QLocale::Germany, ','},
        {QLocale::French, QLocale::France, ','},
        {QLocale::Arabic, QLocale::Egypt, '.'},
    };
    for (const auto& entry : cases) {
        const QLocale locale(entry.language, entry.territory);
        SCOPED_TRACE(locale.name().toStdString());
        // The point is passed as its UTF-8 bytes, so a multi-byte point arrives as a std::string
        // longer than one char.
        EXPECT_EQ(feedzone::DecimalSeparatorOf(locale.decimalPoint().toUtf8().toStdString()), entry.separator);
    }
}

TEST(MountInfo, ReadsMountPathTypeAndSourceWithEscapesDecoded)
{
    // These lines are in the Linux mountinfo format. The mount path is the fifth field, and the
    // type and source follow the " - " separator. "\040" is the octal escape for a space. The last
    // line has no separator and must be dropped, which leaves three entries.
    const QByteArray table =
        "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "90 27 8:17 / /media/USB\\040Stick rw shared:5 - vfat /dev/sdb1 rw\n"
        "91 27 0:50 / /mnt/share rw - nfs4 server:/export\\040one rw\n"
        "malformed line\n";
    const std::vector<MountEntry> entries = ParseMountInfo(table);
    // ASSERT_EQ stops the test here if the malformed line was kept or a line was lost, so the
    // indexing below never reads past the end.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].mountPath, QStringLiteral("/media/USB Stick"));
    EXPECT_EQ(entries[1].type, QStringLiteral("vfat"));
    EXPECT_EQ(entries[1].source, QStringLiteral("/dev/sdb1"));
    // Escapes are decoded in the source field as well as in the mount path.
    EXPECT_EQ(entries[2].source, QStringLiteral("server:/export one"));
}

// The probe answers from fixed data. The first function is true for every path except those in
// files, here only /etc/hosts. The second is true only for /dev/sdb1. The third gives the label
// "Data" for /dev/sda2 and an empty string for any other device.
class StorageVolumesTest : public testing::Test {
protected:
    std::set<QString> files{QStringLiteral("/etc/hosts")};
    VolumeProbe probe{
        [this](const QString& path) { return files.count(path) == 0; },
        [](const QString& device) { return device == QLatin1String("/dev/sdb1"); },
        [](const QString& device) { return device == QLatin1String("/dev/sda2") ? QStringLiteral("Data") : QString(); },
    };
};

TEST_F(StorageVolumesTest, KeepsStorageKindsSortedWithTheirEntryTexts)
{
    // The table mixes mounts that are kept with mounts that are dropped. proc, cgroup2, the
    // /dev/shm tmpfs, the squashfs loop mount, /etc/hosts (rejected by the probe's first function)
    // and the gvfs fuse mount do not appear in the expected list.
    const std::vector<MountEntry> entries{
        {QStringLiteral("/proc"), QStringLiteral("proc"), QStringLiteral("proc")},
        {QStringLiteral("/home/Data"), QStringLiteral("ext4"), QStringLiteral("/dev/sda2")},
        {QStringLiteral("/"), QStringLiteral("ext4"), QStringLiteral("/dev/sda1")},
        {QStringLiteral("/dev/shm"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs")},
        {QStringLiteral("/sys/fs/cgroup"), QStringLiteral("cgroup2"), QStringLiteral("cgroup2")},
        {QStringLiteral("/media/Stick"), QStringLiteral("vfat"), QStringLiteral("/dev/sdb1")},
        {QStringLiteral("/mnt/share"), QStringLiteral("nfs4"), QStringLiteral("server:/export")},
        {QStringLiteral("/media/cdrom"), QStringLiteral("iso9660"), QStringLiteral("/dev/sr0")},
        {QStringLiteral("/run"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs")},
        {QStringLiteral("/snap/core/1"), QStringLiteral("squashfs"), QStringLiteral("/dev/loop3")},
        {QStringLiteral("/etc/hosts"), QStringLiteral("ext4"), QStringLiteral("/dev/sda1")},
        {QStringLiteral("/run/user/1000/gvfs"), QStringLiteral("fuse.gvfsd-fuse"), QStringLiteral("gvfsd-fuse")},
        {QStringLiteral("/home/remote"), QStringLiteral("fuse.sshfs"), QStringLiteral("me@host:/home/me")},
    };
    QStringList texts;
    for (const MountedVolume& volume : StorageVolumes(entries, probe)) {
        texts << VolumeEntryText(volume);
    }
    // The expected list is sorted by path and shows each text form. A label is shown in brackets,
    // and an empty label gives "[]". The nfs4 and sshfs mounts show their source. /media/Stick,
    // whose device the probe's second function accepts, shows its path alone.
    const QStringList expected{
        QStringLiteral("/ []"),
        QStringLiteral("/home/Data [Data]"),
        QStringLiteral("/home/remote me@host:/home/me"),
        QStringLiteral("/media/Stick"),
        QStringLiteral("/media/cdrom []"),
        QStringLiteral("/mnt/share server:/export"),
        QStringLiteral("/run []"),
    };
    EXPECT_EQ(texts, expected);
}

// Both mounts use /mnt/x. Only the later tmpfs mount survives, so the single volume's kind is Ram.
TEST_F(StorageVolumesTest, TheLastMountOnAPathHidesTheEarlierOnes)
{
    const std::vector<MountEntry> entries{
        {QStringLiteral("/mnt/x"), QStringLiteral("ext4"), QStringLiteral("/dev/sda2")},
        {QStringLiteral("/mnt/x"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs")},
    };
    const std::vector<MountedVolume> volumes = StorageVolumes(entries, probe);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0].kind, VolumeKind::Ram);
}

// The deepest mount whose path matches whole components of the folder wins. "/homework" falls to
// "/" (index 0), not "/home", and "/home/me/shared" falls to "/home" (index 1), not
// "/home/me/share". An empty volume list gives -1.
TEST(VolumeHoldingFolder, PicksTheDeepestMountOnTheFoldersPath)
{
    const std::vector<MountedVolume> volumes{
        {QStringLiteral("/"), VolumeKind::Fixed, {}, {}},
        {QStringLiteral("/home"), VolumeKind::Fixed, {}, {}},
        {QStringLiteral("/home/me/share"), VolumeKind::Network, {}, {}},
    };
    const struct {
        const char* folder;
        int volume;
    } cases[] = {
        {"/", 0},
        {"/etc", 0},
        {"/home", 1},
        {"/homework", 0},
        {"/home/me/share/docs", 2},
        {"/home/me/shared", 1},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.folder);
        EXPECT_EQ(VolumeHoldingFolder(volumes, QString::fromLatin1(entry.folder)), entry.volume);
    }
    EXPECT_EQ(VolumeHoldingFolder({}, QStringLiteral("/x")), -1);
}

} // namespace
