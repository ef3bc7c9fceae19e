// Whole texts from files, and texts written piece by piece to a file or to
// standard output, telling a file that cannot be opened from one that fails
// while being written.
#pragma once

#include "cli/exit_status.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace feedzone::cli {

struct FileFailure {
    ExitStatus status; // CannotOpen or WriteFailure
    std::string message;
};

std::variant<std::string, FileFailure> ReadTextFile(const std::string& fileName);

class TextOutput {
public:
    // Creates or replaces the named file; without a name, standard output.
    static std::variant<TextOutput, FileFailure> Open(const std::optional<std::string>& fileName);

    std::optional<FileFailure> Write(std::string_view text);

    // Hands everything to the operating system and closes a named file.
    std::optional<FileFailure> Finish();

private:
    struct Closer {
        void operator()(std::FILE* file) const noexcept { std::fclose(file); }
    };

    TextOutput(std::FILE* stream, std::unique_ptr<std::FILE, Closer> owned, std::string name);

    std::FILE* m_stream;
    std::unique_ptr<std::FILE, Closer> m_owned;
    std::string m_name;
};

// Opens, writes and finishes in one go.
std::optional<FileFailure> WriteText(const std::optional<std::string>& fileName, std::string_view text);

} // namespace feedzone::cli
