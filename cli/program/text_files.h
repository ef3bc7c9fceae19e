// Texts read piece by piece from files, and texts written piece by piece to a file or to
// standard output, telling a file that cannot be opened from one that fails
// while being written. A named regular file is replaced only once its new
// content is complete.
#pragma once

#include "cli/program/exit_status.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace feedzone::cli {

struct FileFailure {
    ExitStatus status; // CannotOpen or WriteFailure
    std::string message;
};

// Which file an open file is, whatever name or link reached it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

// Closes a file that its owner has opened; a failure to close is the owner's to
// find out before, where it matters.
struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

// A file read piece by piece; a read that fails ends the input and is kept.
class TextInput {
public:
    static std::variant<TextInput, FileFailure> Open(const std::string& fileName);

    const std::string& Name() const { return m_name; }
    // The regular file being read; nothing for a device, pipe or socket.
    const std::optional<FileIdentity>& Identity() const { return m_identity; }

    // Up to size bytes into buffer; 0 at the end of the file or after a failure.
    std::size_t Read(char* buffer, std::size_t size);

    // Why reading stopped early, if it did.
    const std::optional<FileFailure>& Failure() const { return m_failure; }

private:
    TextInput(OwnedFile file, std::string name);

    OwnedFile m_file;
    std::string m_name;
    std::optional<FileIdentity> m_identity;
    std::optional<FileFailure> m_failure;
};

// The name that stands for standard output wherever a file is named, as "-"
// does for most programs.
inline constexpr std::string_view kStandardOutputName = "-";

// Whether an output so named goes to standard output: no name, or "-".
bool IsStandardOutput(const std::optional<std::string>& fileName);

class TextOutput {
public:
    // Without a name, or named "-", the given standard output. A named file that is new or regular is
    // written as a temporary file beside it, which Finish() renames over it: a
    // failed output leaves the earlier content and no temporary file. Anything
    // else, such as a device, and a writable file in a folder where no
    // temporary file may be created, is written directly. A symbolic link stays
    // and the file it points to is replaced. An output that is the regular file
    // input reads, by whatever name, is refused before anything is written.
    static std::variant<TextOutput, FileFailure> Open(const std::optional<std::string>& fileName,
                                                      std::FILE* standardOutput, const TextInput* input = nullptr);

    TextOutput(TextOutput&& other) noexcept;
    TextOutput& operator=(TextOutput&&) = delete;
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;
    // Removes the temporary file of an output that was not finished.
    ~TextOutput();

    std::optional<FileFailure> Write(std::string_view text);

    // Whether this is the standard output, which may be a terminal.
    bool WritesStandardOutput() const { return m_standardOutput; }

    // Hands everything to the operating system, closes a named file and puts a
    // replacement in place of its target.
    std::optional<FileFailure> Finish();

private:
    TextOutput(std::FILE* stream, OwnedFile owned, std::string name);

    // Writes the named file itself, emptied first; refused when it is the file input reads.
    static std::variant<TextOutput, FileFailure> OpenInPlace(const std::string& fileName, const TextInput* input);

    std::optional<FileFailure> Replace();

    std::FILE* m_stream;
    OwnedFile m_owned; // nothing for the standard output
    bool m_standardOutput;
    std::string m_name;
    std::string m_temporary; // empty unless a temporary file waits to replace m_target
    std::string m_target;
};

// One output a command is about to write: the option that names it with its
// file, or the words for standard output where it goes there unasked (as
// "standard output", with no file name).
struct PlannedOutput {
    std::string_view option;
    std::optional<std::string> fileName;
};

// Refuses, before anything is written, two outputs of one command that would
// end in one file: where the file exists, one device and inode, whatever name
// or link reaches it (a terminal or another device may take both); where it is
// yet to be created, one path once links are followed; and standard output
// twice, by "-" or unasked. The message names the first such pair.
std::optional<FileFailure> RefuseSharedOutputs(const std::vector<PlannedOutput>& outputs, std::FILE* standardOutput);

// Opens, writes and finishes in one go.
std::optional<FileFailure> WriteText(const std::optional<std::string>& fileName, std::string_view text,
                                     std::FILE* standardOutput = stdout);

} // namespace feedzone::cli
