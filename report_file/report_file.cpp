#include "report_file/report_file.h"

#include "run/io_fault.h"

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace feedzone {

namespace {

constexpr int kOpenFlags = O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// A descriptor for a report name, and whether opening it created the file.
struct OpenedName {
    int descriptor = -1;
    bool created = false;
};

// Tells a file the open created apart from one that existed, so that only an
// existing file is judged by its permissions and only a new one is ours to remove.
// An existing name is opened with O_CREAT as well, so that the kernel's guard
// against files planted in shared sticky folders still applies to it.
// Non-blocking, so that a FIFO without a reader cannot hold the open.
OpenedName OpenOrCreate(const std::string& name)
{
    const int descriptor = ::open(name.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0666);
    if (descriptor >= 0 || errno != EEXIST) {
        return {descriptor, descriptor >= 0};
    }
    // The name exists, or it is a link to a missing file, which the kernel
    // creates as it follows the link; either way the file counts as existing.
    return {::open(name.c_str(), kOpenFlags | O_CREAT, 0666), false};
}

bool SameFile(const struct stat& status, dev_t device, ino_t inode)
{
    return status.st_dev == device && status.st_ino == inode;
}

// A file that grants nobody write permission is read-only, for the superuser too.
bool IsReadOnly(const struct stat& status)
{
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Takes an exclusive flock and a write lock on the whole file through this open
// file description, both without waiting. On Linux the two kinds do not see each
// other: a file locked either way by another program fails here, and while a stage
// writes, both kinds keep other writers off.
bool LockAgainstOtherWriters(int descriptor)
{
    struct flock wholeFile {};
    wholeFile.l_type = F_WRLCK;
    wholeFile.l_whence = SEEK_SET;
    return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::fcntl(descriptor, F_OFD_SETLK, &wholeFile) == 0;
}

// A failed call's error number: a lock held elsewhere, or the system's reason.
ReportOpenFailure FailureOf(int errorNumber)
{
    if (errorNumber == EWOULDBLOCK || errorNumber == EAGAIN) {
        return {.kind = ReportOpenFailureKind::Locked};
    }
    return {ReportOpenFailureKind::SystemError, errorNumber};
}

// A name the system cannot take: empty, as open() says of it, or cut short by a NUL byte.
std::optional<ReportOpenFailure> UnusableName(const std::string& name)
{
    if (name.empty()) {
        return ReportOpenFailure{ReportOpenFailureKind::SystemError, ENOENT};
    }
    if (name.find('\0') != std::string::npos) {
        return ReportOpenFailure{ReportOpenFailureKind::SystemError, EINVAL};
    }
    return std::nullopt;
}

} // namespace

void RemoveIfSameFile(const std::string& path, dev_t device, ino_t inode)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && SameFile(status, device, inode)) {
        ::unlink(path.c_str());
    }
}

OpenedReportFile ReportFile::Open(const std::string& name, OpenMode mode)
{
    if (const std::optional<ReportOpenFailure> unusable = UnusableName(name)) {
        return *unusable;
    }
    const OpenedName opened = mode == OpenMode::CreateOrEmpty
                                  ? OpenOrCreate(name)
                                  : OpenedName{::open(name.c_str(), kOpenFlags | O_APPEND), false};
    if (opened.descriptor < 0) {
        return FailureOf(errno);
    }
    ReportFile file(opened.descriptor);
    if (::fstat(opened.descriptor, &file.m_status) != 0) {
        return FailureOf(errno);
    }
    if (!S_ISREG(file.m_status.st_mode)) {
        return ReportOpenFailure{.kind = ReportOpenFailureKind::NotRegularFile};
    }
    if (!opened.created && IsReadOnly(file.m_status)) {
        return ReportOpenFailure{.kind = ReportOpenFailureKind::ReadOnly};
    }
    if (!LockAgainstOtherWriters(opened.descriptor)) {
        const ReportOpenFailure failure = FailureOf(errno);
        if (opened.created) {
            RemoveIfSameFile(name, file.Device(), file.Inode());
        }
        return failure;
    }
    return file;
}

ReportFile::ReportFile(int descriptor) : m_descriptor(descriptor) {}

ReportFile::ReportFile(ReportFile&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)), m_status(other.m_status)
{
}

ReportFile::~ReportFile()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

void ReportFile::Truncate()
{
    if (::ftruncate(m_descriptor, 0) != 0) {
        throw IoFault(errno);
    }
}

void ReportFile::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw IoFault(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void ReportFile::Close()
{
    if (::close(std::exchange(m_descriptor, -1)) != 0) {
        throw IoFault(errno);
    }
}

std::string ResolvedPath(const std::string& name)
{
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::canonical(name, error);
    return error ? std::string() : resolved.string();
}

} // namespace feedzone
