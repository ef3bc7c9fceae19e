// The report file on disk: a name in, an open descriptor or the reason it did not
// open out, locked against other writers for one stage, written and closed with
// every failure after the open raised as IoFault; and the identity that lets a
// rejected run remove its file.
#pragma once

#include "run/report_open_failure.h"

#include <string>
#include <string_view>
#include <variant>

#include <sys/stat.h>
#include <sys/types.h>

namespace feedzone {

enum class OpenMode {
    CreateOrEmpty,  // an existing file, or a new one
    AppendExisting, // an existing file only
};

class ReportFile;

// The report file, or why its name could not be opened.
using OpenedReportFile = std::variant<ReportFile, ReportOpenFailure>;

// The report file, open for one stage and locked against other writers meanwhile.
// The descriptor is closed on every way out; Close reports a failing close.
class ReportFile {
public:
    // The reason when the name cannot be opened: empty, holding a NUL byte, missing,
    // not permitted, read-only, locked by another program, or not a regular file.
    // Nothing has been changed then, and a file this open created is removed again.
    static OpenedReportFile Open(const std::string& name, OpenMode mode);

    ReportFile(ReportFile&& other) noexcept;
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    ReportFile& operator=(ReportFile&&) = delete;
    ~ReportFile();

    dev_t Device() const { return m_status.st_dev; }
    ino_t Inode() const { return m_status.st_ino; }

    // Each throws IoFault with the error number when the operation fails.
    void Truncate();
    void Write(std::string_view bytes);
    void Close();

private:
    explicit ReportFile(int descriptor);

    int m_descriptor;
    struct stat m_status {};
};

// Removes the entry at path if it is still the given file; failures are ignored.
void RemoveIfSameFile(const std::string& path, dev_t device, ino_t inode);

// The path a name leads to with every link resolved; empty when it cannot be told.
std::string ResolvedPath(const std::string& name);

} // namespace feedzone
