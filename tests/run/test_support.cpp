/*
 * Supports the run tests with three helpers: the golden report read from the test data folder, a
 * forked child that runs a body under RLIMIT_FSIZE and hands back its exit code, and a LockHolder
 * that forks a child to lock a file. The holder and its child talk over two pipes. The child
 * writes one byte, 'y' or 'n', on the ready pipe after trying the lock, then blocks reading the
 * release pipe. The destructor closes the release pipe, which ends that read, and then reaps the
 * child.
 */
#include "tests/run/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace feedzone::test {

std::string DefaultReportBytes()
{
    return ReadFileBytes(std::string(FEEDZONE_TEST_DATA_DIR) + "/default_report.txt");
}

int ExitCodeUnderFileSizeLimit(rlim_t limit, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // SIGXFSZ is ignored so that a write past the limit fails with EFBIG instead of killing
        // the child, which the caller would see as -1.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) {
            ::_exit(100);
        }
        ::_exit(body());
    }
    int status = 0;
    // A failed fork, a failed wait, or death by a signal all give -1.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

namespace {

bool LockWholeFile(int descriptor, LockKind kind)
{
    struct flock region {};
    region.l_whence = SEEK_SET;
    // The region stays zeroed apart from its type, so start 0 with length 0 covers the whole file
    // however far it grows.
    region.l_type = kind == LockKind::RecordRead ? F_RDLCK : F_WRLCK;
    switch (kind) {
    case LockKind::Flock:
        // Every kind asks without blocking, so a lock held elsewhere fails at once instead of
        // waiting.
        return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    case LockKind::RecordWrite:
    case LockKind::RecordRead:
        return ::fcntl(descriptor, F_SETLK, &region) == 0;
    case LockKind::Lockf:
        return ::lockf(descriptor, F_TLOCK, 0) == 0;
    case LockKind::OpenFileDescription:
        return ::fcntl(descriptor, F_OFD_SETLK, &region) == 0;
    }
    return false;
}

} // namespace

const char* LockKindName(LockKind kind)
{
    switch (kind) {
    case LockKind::Flock:
        return "flock";
    case LockKind::RecordWrite:
        return "fcntl write lock";
    case LockKind::RecordRead:
        return "fcntl read lock";
    case LockKind::Lockf:
        return "lockf";
    case LockKind::OpenFileDescription:
        return "open file description lock";
    }
    return "?";
}

LockHolder::LockHolder(const std::string& fileName, LockKind kind)
{
    int ready[2] = {-1, -1};
    int release[2] = {-1, -1};
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for the lock holder";
        return;
    }
    m_child = ::fork();
    if (m_child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        const int descriptor = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
        // 'n' stands both for a failed open and for a refused lock.
        const char locked = descriptor >= 0 && LockWholeFile(descriptor, kind) ? 'y' : 'n';
        char ignored = 0;
        // If this write fails, the child exits at once and the parent reads no 'y', so Holding
        // stays false.
        if (::write(ready[1], &locked, 1) == 1) {
            // Holds the lock until the parent closes its end of the pipe.
            while (::read(release[0], &ignored, 1) > 0) {
            }
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    m_release = release[1];
    char locked = 'n';
    // The read blocks until the child has reported, so Holding is settled when the constructor
    // returns; when fork failed, no read happens.
    m_holding = m_child > 0 && ::read(ready[0], &locked, 1) == 1 && locked == 'y';
    ::close(ready[0]);
}

LockHolder::~LockHolder()
{
    ::close(m_release);
    // m_release is closed first because the child waits for EOF on it, so waiting before closing
    // would never return.
    if (m_child > 0) {
        int status = 0;
        ::waitpid(m_child, &status, 0);
    }
}

} // namespace feedzone::test
