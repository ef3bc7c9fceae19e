// A fresh folder for one test, benchmark or harness, removed with everything in it
// when it goes; and the bytes of files read and written whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace feedzone::test {

class TempFolder {
public:
    // A new folder named prefix plus six random characters inside parent.
    explicit TempFolder(std::string_view prefix = "feedzone-test-",
                        const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// The whole content of a file; throws std::runtime_error when it cannot be opened.
std::string ReadFileBytes(const std::filesystem::path& file);

// Creates or replaces the file with exactly these bytes; throws when that fails.
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

// The names of the entries of a folder, sorted: what a test compares before and
// after a run to see that it left nothing behind.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);

// Makes a folder current for the guard's lifetime.
class CurrentFolderGuard {
public:
    explicit CurrentFolderGuard(const std::filesystem::path& folder);
    ~CurrentFolderGuard();
    CurrentFolderGuard(const CurrentFolderGuard&) = delete;
    CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

private:
    std::filesystem::path m_previous;
};

} // namespace feedzone::test
