/*
 * Creates a unique folder with mkdtemp and removes it with all its contents when the object goes.
 * It also reads and writes whole files as bytes, makes a folder current for a guard's lifetime,
 * and lists folder entries sorted.
 */
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace feedzone::test {

TempFolder::TempFolder(std::string_view prefix, const std::filesystem::path& parent)
{
    std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated copy
    // of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    }
    m_path = buffer.data();
}

TempFolder::~TempFolder()
{
    // Removal errors are swallowed so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadFileBytes(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream.is_open()) {
        throw std::runtime_error("cannot read " + file.string());
    }
    // Binary mode keeps the bytes untranslated; an empty file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so the check also catches a failure of the final flush.
    stream.close();
    if (!stream) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

CurrentFolderGuard::CurrentFolderGuard(const std::filesystem::path& folder)
    : m_previous(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

CurrentFolderGuard::~CurrentFolderGuard()
{
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator order is unspecified, so sorting makes before-and-after comparisons
    // stable; only direct entries are listed.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace feedzone::test
