// Why a report file did not open: a file the report file refuses (no regular
// file, read-only, locked by another program) or the operating system's error.
#pragma once

namespace feedzone {

enum class ReportOpenFailureKind {
    NotRegularFile, // a folder, device, FIFO or socket
    ReadOnly,       // an existing file that grants nobody write permission
    Locked,         // another program holds a lock on it
    SystemError,    // the operating system refused the name; errorNumber says why
};

struct ReportOpenFailure {
    ReportOpenFailureKind kind = ReportOpenFailureKind::SystemError;
    int errorNumber = 0; // for SystemError only

    friend bool operator==(const ReportOpenFailure&, const ReportOpenFailure&) = default;
};

} // namespace feedzone
