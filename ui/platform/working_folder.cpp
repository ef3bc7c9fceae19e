/*
 * Holds a folder as an O_PATH descriptor shared by every copy of a WorkingFolder, its path taken
 * from getcwd or rebuilt by walking up through "..". Entering and listing go through the
 * descriptor: Enter and EnterRelative use fchdir, and Entries reopens the folder for reading,
 * keeps visible files or folders and sorts them by shown name.
 */
#include "ui/platform/working_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Owns one descriptor and closes it once; copying is deleted, so only the shared_ptr spreads it.
struct WorkingFolder::Descriptor {
    explicit Descriptor(int opened) : fd(opened) {}
    ~Descriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd;
};

namespace {

struct CloseStream {
    void operator()(DIR* stream) const { ::closedir(stream); }
};
using FolderStream = std::unique_ptr<DIR, CloseStream>;

struct FreeText {
    void operator()(char* text) const { std::free(text); }
};

// The entries of folder; empty with errno set when it cannot be read.
FolderStream OpenStream(int folder)
{
    // An O_PATH descriptor cannot be read, so "." is opened again beneath it; on success fdopendir
    // owns fd and closedir closes it.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FolderStream stream(fd >= 0 ? ::fdopendir(fd) : nullptr);
    if (fd >= 0 && !stream) {
        // close may change errno, so the fdopendir error is put back for the caller.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return stream;
}

bool SameNode(const struct stat& left, const struct stat& right)
{
    return left.st_dev == right.st_dev && left.st_ino == right.st_ino;
}

// The name under which parent holds node, empty when parent cannot be read or
// holds it no longer.
QByteArray NameIn(int parent, const struct stat& node)
{
    const FolderStream stream = OpenStream(parent);
    if (!stream) {
        return {};
    }
    while (const dirent* entry = ::readdir(stream.get())) {
        struct stat status {};
        const QByteArray name(entry->d_name);
        // AT_SYMLINK_NOFOLLOW compares the entry itself, so a link pointing at node is not taken
        // for its name.
        if (name != "." && name != ".." && ::fstatat(parent, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameNode(status, node)) {
            return name;
        }
    }
    return {};
}

// The folder's path found by going up through "..": absolute when the root was
// reached, otherwise the names below the first folder that could not be read.
QByteArray PathGoingUp(int folder)
{
    QByteArray path;
    int current = ::dup(folder);
    struct stat node {};
    while (current >= 0 && ::fstat(current, &node) == 0) {
        // For /a/b: the parent a holds "b"; the parent / holds "a", giving "a/b"; the root's ".."
        // is the root, so "/" is prepended: "/a/b".
        const int parent = ::openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(current);
        current = parent;
        struct stat above {};
        if (parent < 0 || ::fstat(parent, &above) != 0) {
            break;
        }
        if (SameNode(above, node)) {
            path.prepend('/');
            break;
        }
        const QByteArray name = NameIn(parent, node);
        if (name.isEmpty()) {
            break;
        }
        path.prepend(path.isEmpty() ? name : name + '/');
    }
    if (current >= 0) {
        ::close(current);
    }
    return path;
}

QByteArray PathOf(int folder)
{
    // getcwd with a null buffer and size 0 allocates what it needs, freed by FreeText; it names
    // the folder Current has just opened.
    const std::unique_ptr<char, FreeText> path(::getcwd(nullptr, 0));
    return path ? QByteArray(path.get()) : PathGoingUp(folder);
}

bool IsOfKind(int folder, const char* name, EntryKind kind)
{
    struct stat status {};
    // Flags 0 follow links, so a link counts as what it points to and a broken link is skipped.
    if (::fstatat(folder, name, &status, 0) != 0) {
        return false;
    }
    return kind == EntryKind::Files ? S_ISREG(status.st_mode) : S_ISDIR(status.st_mode);
}

void SortAsShown(std::vector<QByteArray>& names)
{
    std::vector<std::pair<QString, QByteArray>> keyed;
    keyed.reserve(names.size());
    for (QByteArray& name : names) {
        // Equal lower-cased keys fall back to the raw bytes, so the order is total.
        keyed.emplace_back(ShownName(name).toLower(), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto& [key, name] : keyed) {
        names.push_back(std::move(name));
    }
}

} // namespace

WorkingFolder WorkingFolder::Current()
{
    const int fd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category());
    }
    WorkingFolder folder;
    folder.m_descriptor = std::make_shared<const Descriptor>(fd);
    folder.m_path = PathOf(fd);
    return folder;
}

void WorkingFolder::Enter() const
{
    // A folder removed meanwhile can still be entered through its descriptor, but
    // for the user it no longer exists.
    struct stat status {};
    if (::fstat(Fd(), &status) == 0 && status.st_nlink == 0) {
        throw std::system_error(ENOENT, std::generic_category());
    }
    if (::fchdir(Fd()) != 0) {
        throw std::system_error(errno, std::generic_category());
    }
}

void WorkingFolder::EnterRelative(const QByteArray& path) const
{
    const Descriptor target(::openat(Fd(), path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (target.fd < 0 || ::fchdir(target.fd) != 0) {
        throw std::system_error(errno, std::generic_category());
    }
}

int WorkingFolder::Fd() const
{
    return m_descriptor ? m_descriptor->fd : -1;
}

std::vector<QByteArray> WorkingFolder::Entries(EntryKind kind) const
{
    const FolderStream stream = OpenStream(Fd());
    if (!stream) {
        throw std::system_error(errno, std::generic_category());
    }
    const int folder = ::dirfd(stream.get());
    std::vector<QByteArray> names;
    // readdir returns null both at the end and on error, so errno is cleared before each call,
    // after IsOfKind may have set it.
    errno = 0;
    while (const dirent* entry = ::readdir(stream.get())) {
        // A leading dot hides dot files as well as "." and "..".
        if (entry->d_name[0] != '.' && IsOfKind(folder, entry->d_name, kind)) {
            names.emplace_back(entry->d_name);
        }
        errno = 0;
    }
    if (errno != 0) {
        throw std::system_error(errno, std::generic_category());
    }
    SortAsShown(names);
    return names;
}

QString ShownName(const QByteArray& name)
{
    return QString::fromUtf8(name);
}
