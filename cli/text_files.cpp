#include "cli/text_files.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace feedzone::cli {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileFailure Failure(ExitStatus status, std::string_view what, const std::string& fileName, int errorNumber)
{
    return {status, std::string(what) + " '" + fileName + "': " +
                        std::generic_category().message(errorNumber)};
}

// Writes all of the text and flushes it; returns the error number of a failure, or 0.
int WriteAll(std::FILE* file, std::string_view text)
{
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0) {
        return errno;
    }
    return 0;
}

} // namespace

std::optional<FileFailure> WriteTextFile(const std::string& fileName, std::string_view text)
{
    FileHandle file(std::fopen(fileName.c_str(), "wb"));
    if (!file) {
        return Failure(ExitStatus::CannotOpen, "cannot open", fileName, errno);
    }
    if (const int error = WriteAll(file.get(), text)) {
        return Failure(ExitStatus::WriteFailure, "cannot write", fileName, error);
    }
    if (std::fclose(file.release()) != 0) {
        return Failure(ExitStatus::WriteFailure, "cannot write", fileName, errno);
    }
    return std::nullopt;
}

std::optional<FileFailure> WriteStandardOutput(std::string_view text)
{
    if (const int error = WriteAll(stdout, text)) {
        return Failure(ExitStatus::WriteFailure, "cannot write", "standard output", error);
    }
    return std::nullopt;
}

std::variant<std::string, FileFailure> ReadTextFile(const std::string& fileName)
{
    FileHandle file(std::fopen(fileName.c_str(), "rb"));
    if (!file) {
        return Failure(ExitStatus::CannotOpen, "cannot open", fileName, errno);
    }
    std::string text;
    std::array<char, 1 << 16> buffer{};
    std::size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
        text.append(buffer.data(), count);
    }
    if (std::ferror(file.get())) {
        return Failure(ExitStatus::CannotOpen, "cannot read", fileName, errno);
    }
    return text;
}

} // namespace feedzone::cli
