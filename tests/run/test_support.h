// Helpers of the run tests: the golden report, a child process that runs a body
// under a file size limit, and another process that locks a file. Folders and
// file bytes come from the shared test support.
#pragma once

#include "tests/support/temp_folder.h"

#include <filesystem>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/types.h>

namespace feedzone::test {

// The golden report of the default parameters.
std::string DefaultReportBytes();

// Runs body in a forked child whose files may grow to at most limit bytes (writes
// beyond it fail with EFBIG instead of raising SIGXFSZ) and returns the child's
// exit code, or -1 when it did not exit normally.
int ExitCodeUnderFileSizeLimit(rlim_t limit, const std::function<int()>& body);

// The ways another program may lock a whole file against writers.
enum class LockKind {
    Flock,              // flock, exclusive
    RecordWrite,        // fcntl F_SETLK, write lock
    RecordRead,         // fcntl F_SETLK, read lock
    Lockf,              // lockf F_TLOCK
    OpenFileDescription // fcntl F_OFD_SETLK, write lock
};

const char* LockKindName(LockKind kind);

// A child process that holds a lock of one kind on a file until the holder ends.
class LockHolder {
public:
    LockHolder(const std::string& fileName, LockKind kind);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Whether the child got its lock.
    bool Holding() const { return m_holding; }

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_holding = false;
};

} // namespace feedzone::test
