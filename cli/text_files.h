// Whole texts to and from files and the standard streams, telling a file that
// cannot be opened from one that fails while being written or read.
#pragma once

#include "cli/exit_status.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace feedzone::cli {

struct FileFailure {
    ExitStatus status; // CannotOpen or WriteFailure
    std::string message;
};

// Creates or replaces the file.
std::optional<FileFailure> WriteTextFile(const std::string& fileName, std::string_view text);

std::optional<FileFailure> WriteStandardOutput(std::string_view text);

std::variant<std::string, FileFailure> ReadTextFile(const std::string& fileName);

} // namespace feedzone::cli
