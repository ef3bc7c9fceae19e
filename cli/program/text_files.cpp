/*
 * Opens text files for reading and writing with C stdio and POSIX calls, and identifies each open
 * regular file by device and inode. This lets an output that would overwrite the input, or two
 * outputs that would land in one file, be refused before anything is written. A named output that
 * is new or a regular file is written to a hidden temporary file in the same folder. Finish
 * flushes, syncs and renames that file over the target, and the destructor deletes one left
 * unfinished. Devices, pipes and targets in folders that refuse new names are opened in place and
 * emptied only after the input check. Calls go Open, then any number of Write, then Finish;
 * WriteText does all three.
 */
#include "cli/program/text_files.h"

#include "messages/output_text.h"
#include "messages/quoted_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace feedzone::cli {

namespace {

// Symbolic links followed before giving up, as the kernel does.
constexpr int kMaxLinkHops = 40;
// Read and write for owner, group and others before the umask; it is used by in-place opens with
// O_CREAT and, through ReplacementMode, by new temporary files.
constexpr mode_t kNewFileMode = 0666;

// The caller passes errno itself, captured before any later call could change it; the reason text
// is errno's generic message.
FileFailure FileFault(ExitStatus status, std::string_view what, const std::string& name, int errorNumber)
{
    return {status, std::string(what) + " " + QuotedText(name) + ": " + std::generic_category().message(errorNumber)};
}

// The file a name finally stands for once symbolic links are followed; a link
// whose target does not exist yet stands for that target.
std::filesystem::path FollowLinks(std::filesystem::path path)
{
    // Each pass resolves one level of link. After kMaxLinkHops passes, as on a loop a → b → a, the
    // last path reached is returned rather than an error.
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code error;
        // symlink_status does not follow the final link. A missing path, a plain file or a failed
        // status all end the walk here with the path as it stands.
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            return path;
        }
        const std::filesystem::path link = std::filesystem::read_symlink(path, error);
        if (error) {
            // An unreadable link ends the walk at the link itself.
            return path;
        }
        // A relative link text is taken against the folder holding the link: "out/data.csv"
        // linking to "../real.csv" becomes "out/../real.csv", not normalized here.
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

// Only regular files get an identity, so a pipe, terminal or device never counts as the input.
std::optional<FileIdentity> RegularFileIdentity(const struct stat& status)
{
    if (!S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

std::optional<FileIdentity> OpenFileIdentity(int descriptor)
{
    struct stat status {};
    // A failed fstat also yields no identity.
    return ::fstat(descriptor, &status) == 0 ? RegularFileIdentity(status) : std::nullopt;
}

// Whether an output with this identity would write over the file input reads.
bool IsInputFile(const TextInput* input, const std::optional<FileIdentity>& output)
{
    // Two empty optionals would compare equal, so the input must hold an identity first; otherwise
    // a pipe input would match every pipe or device output.
    return input != nullptr && input->Identity() && output == input->Identity();
}

FileFailure OutputIsInput(const std::string& name, const TextInput& input)
{
    // The status is CannotOpen, and the message names both the output and the input's file.
    return {ExitStatus::CannotOpen, OutputIsInputText(name, input.Name())};
}

// What tells one output's file from another's before anything is written.
struct OutputFileKeys {
    // Set for "-" or no name, so two standard-output entries clash even when the stream has no
    // identity, as for a terminal.
    bool standardOutput = false;
    std::optional<FileIdentity> identity;   // an existing file other than a device
    // Absolute and weakly canonical with links followed, so two spellings of one new name compare
    // equal.
    std::optional<std::filesystem::path> path; // a file yet to be created
};

// A device takes any number of writers; any other file would keep only one
// output's bytes, or mix them.
std::optional<FileIdentity> SharedFileIdentity(const struct stat& status)
{
    // Character and block devices give no identity and so never clash. Regular files, pipes,
    // sockets and folders keep device and inode.
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// stat follows links as the kernel would. A stat failure other than ENOENT, such as EACCES, leaves
// every key empty, so that output clashes with nothing.
OutputFileKeys KeysOf(const PlannedOutput& output, std::FILE* standardOutput)
{
    OutputFileKeys keys;
    struct stat status {};
    if (IsStandardOutput(output.fileName)) {
        keys.standardOutput = true;
        // If fstat fails, only the standardOutput flag is kept.
        if (::fstat(::fileno(standardOutput), &status) == 0) {
            keys.identity = SharedFileIdentity(status);
        }
        return keys;
    }
    if (::stat(output.fileName->c_str(), &status) == 0) {
        keys.identity = SharedFileIdentity(status);
    } else if (errno == ENOENT) {
        std::error_code error;
        // Links are followed first so that a dangling link and its missing target give one path.
        // weakly_canonical then resolves "." and ".." in the existing part. Any error leaves the
        // path key empty.
        const std::filesystem::path path = std::filesystem::weakly_canonical(
            std::filesystem::absolute(FollowLinks(*output.fileName), error), error);
        if (!error) {
            keys.path = path;
        }
    }
    return keys;
}

// One matching key is enough. Each comparison needs first's key present, and a present optional
// never equals an empty one, so two empty keys never match.
bool SameFile(const OutputFileKeys& first, const OutputFileKeys& second)
{
    return (first.standardOutput && second.standardOutput) || (first.identity && first.identity == second.identity) ||
           (first.path && first.path == second.path);
}

// With a file, the option followed by the quoted name; without one, the option words alone, such
// as "standard output".
std::string OutputWords(const PlannedOutput& output)
{
    return output.fileName ? std::string(output.option) + " " + QuotedText(*output.fileName) : std::string(output.option);
}

// The umask can only be read by setting it, so the old mask is put back at once.
mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The permissions the replacement takes: those of the file it replaces, or
// what the umask leaves of read and write for everyone for a new file.
mode_t ReplacementMode(const struct stat* existing)
{
    // For a new file with umask 022 this gives 0666 & ~022 = 0644. An existing file keeps all its
    // permission bits, including setuid, setgid and sticky (07777).
    return existing != nullptr ? existing->st_mode & 07777 : kNewFileMode & ~CurrentUmask();
}

// A temporary file beside the target, open for writing with the given permissions.
std::variant<std::pair<std::FILE*, std::string>, int> CreateTemporaryBeside(const std::filesystem::path& target,
                                                                           mode_t mode)
{
    // A bare file name has no parent, so its temporary goes in the current folder.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // A target "data/out.csv" gives the pattern "data/.out.csv.XXXXXX". mkstemp replaces the six
    // X's so that the name is unique.
    std::string hidden = target.filename().string();
    hidden.insert(hidden.begin(), '.');
    hidden.append(".XXXXXX");
    const std::string pattern = (folder / hidden).string();
    // mkstemp rewrites the name in place, so it needs a writable copy that ends in a null
    // character.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0) {
        return errno;
    }
    // mkstemp creates the file for the owner only. fchmod then gives it the replacement's mode
    // directly, not through the umask, so an existing file's permissions carry over.
    std::FILE* stream = ::fchmod(descriptor, mode) == 0 ? ::fdopen(descriptor, "wb") : nullptr;
    if (stream == nullptr) {
        // errno is saved before close and unlink can change it, and the half-made file is removed.
        const int error = errno;
        ::close(descriptor);
        ::unlink(name.data());
        return error;
    }
    // From here the stream owns the descriptor. The name is kept so that Replace can rename the
    // file or the destructor can remove it.
    return std::pair<std::FILE*, std::string>{stream, std::string(name.data())};
}

} // namespace

bool IsStandardOutput(const std::optional<std::string>& fileName)
{
    return !fileName || *fileName == kStandardOutputName;
}

// Each output's keys are compared with those of every earlier output, so n outputs take up to
// n(n-1)/2 comparisons. The first clash names the earlier output first. Nothing is opened or
// written.
std::optional<FileFailure> RefuseSharedOutputs(const std::vector<PlannedOutput>& outputs, std::FILE* standardOutput)
{
    std::vector<OutputFileKeys> keys;
    for (const PlannedOutput& output : outputs) {
        keys.push_back(KeysOf(output, standardOutput));
        for (std::size_t earlier = 0; earlier + 1 < keys.size(); ++earlier) {
            if (SameFile(keys[earlier], keys.back())) {
                return FileFailure{ExitStatus::CannotOpen,
                                   SameOutputFileText(OutputWords(outputs[earlier]), OutputWords(output))};
            }
        }
    }
    return std::nullopt;
}

// The identity comes from the descriptor already open. It names the file actually being read, even
// if its name now points elsewhere.
TextInput::TextInput(OwnedFile file, std::string name)
    : m_file(std::move(file)), m_name(std::move(name)), m_identity(OpenFileIdentity(::fileno(m_file.get())))
{
}

std::variant<TextInput, FileFailure> TextInput::Open(const std::string& fileName)
{
    OwnedFile file(std::fopen(fileName.c_str(), "rb"));
    if (!file) {
        return FileFault(ExitStatus::CannotOpen, "cannot open", fileName, errno);
    }
    return TextInput(std::move(file), fileName);
}

std::size_t TextInput::Read(char* buffer, std::size_t size)
{
    // After a failure every read returns 0 at once, so the caller sees end of input and then asks
    // Failure().
    if (m_failure) {
        return 0;
    }
    const std::size_t count = std::fread(buffer, 1, size, m_file.get());
    // fread returns 0 both at end of file and on error, and ferror tells them apart. A read error
    // is kept with the CannotOpen status.
    if (count == 0 && std::ferror(m_file.get())) {
        m_failure = FileFault(ExitStatus::CannotOpen, "cannot read", m_name, errno);
    }
    return count;
}

// m_owned is initialized before m_standardOutput, as declared, so the flag is true exactly when no
// owned file was given.
TextOutput::TextOutput(std::FILE* stream, OwnedFile owned, std::string name)
    : m_stream(stream), m_owned(std::move(owned)), m_standardOutput(!m_owned), m_name(std::move(name))
{
}

// The moved-from object's temporary name is emptied, so only this object's destructor can unlink
// the file. The moved-from object is also left with no file to close.
TextOutput::TextOutput(TextOutput&& other) noexcept
    : m_stream(other.m_stream), m_owned(std::move(other.m_owned)), m_standardOutput(other.m_standardOutput),
      m_name(std::move(other.m_name)),
      m_temporary(std::exchange(other.m_temporary, {})), m_target(std::move(other.m_target))
{
}

// The stream is closed before the unfinished temporary is removed, and the target keeps its
// earlier content. After a successful Replace the name is empty and nothing is removed.
TextOutput::~TextOutput()
{
    if (!m_temporary.empty()) {
        m_owned.reset();
        ::unlink(m_temporary.c_str());
    }
}

// The file is emptied only once it is known not to be the input.
std::variant<TextOutput, FileFailure> TextOutput::OpenInPlace(const std::string& fileName, const TextInput* input)
{
    // O_CREAT without O_TRUNC: opening does not empty an existing file, so nothing is lost if it
    // turns out to be the input.
    const int descriptor = ::open(fileName.c_str(), O_WRONLY | O_CREAT, kNewFileMode);
    if (descriptor < 0) {
        return FileFault(ExitStatus::CannotOpen, "cannot open", fileName, errno);
    }
    // The identity is taken from what the name actually reached once opened.
    const std::optional<FileIdentity> identity = OpenFileIdentity(descriptor);
    if (IsInputFile(input, identity)) {
        ::close(descriptor);
        return OutputIsInput(fileName, *input);
    }
    // Only a regular file is truncated; devices and pipes go straight to fdopen. On failure, errno
    // comes from ftruncate or fdopen.
    OwnedFile file(
        !identity || ::ftruncate(descriptor, 0) == 0 ? ::fdopen(descriptor, "wb") : nullptr);
    if (!file) {
        const int error = errno;
        ::close(descriptor);
        return FileFault(ExitStatus::CannotOpen, "cannot open", fileName, error);
    }
    // The raw pointer is taken before the file is moved into the argument list, whose evaluation
    // order is unspecified.
    std::FILE* stream = file.get();
    return TextOutput(stream, std::move(file), fileName);
}

std::variant<TextOutput, FileFailure> TextOutput::Open(const std::optional<std::string>& fileName,
                                                       std::FILE* standardOutput, const TextInput* input)
{
    if (IsStandardOutput(fileName)) {
        // This refuses a standard output redirected into the very file that input reads.
        if (IsInputFile(input, OpenFileIdentity(::fileno(standardOutput)))) {
            return OutputIsInput("standard output", *input);
        }
        // No owned file: this object never closes the standard output.
        return TextOutput(standardOutput, nullptr, "standard output");
    }
    // The temporary file goes beside the link's final target, and the rename replaces that target,
    // so the link itself stays.
    const std::filesystem::path target = FollowLinks(*fileName);
    // The kernel follows the name itself: a name of an open descriptor, such as
    // /dev/stdout, may stand for a pipe whose link text names no file.
    struct stat existing {};
    const bool exists = ::stat(fileName->c_str(), &existing) == 0;
    // Any failure other than a missing file stops here with stat's errno.
    if (!exists && errno != ENOENT) {
        return FileFault(ExitStatus::CannotOpen, "cannot open", *fileName, errno);
    }
    // An existing file that is not regular, such as a device, a FIFO or a name for a pipe, is
    // written in place.
    if (exists && !S_ISREG(existing.st_mode)) {
        return OpenInPlace(*fileName, input);
    }
    if (exists && IsInputFile(input, RegularFileIdentity(existing))) {
        return OutputIsInput(*fileName, *input);
    }
    // A rename needs only write access to the folder and would replace even a read-only file, so
    // the target's own write permission is checked first.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        return FileFault(ExitStatus::CannotOpen, "cannot open", *fileName, errno);
    }
    // The temporary file takes the existing file's permissions, or the umask's mode for a new
    // file.
    auto temporary = CreateTemporaryBeside(target, ReplacementMode(exists ? &existing : nullptr));
    if (const int* error = std::get_if<int>(&temporary)) {
        // A writable file in a folder that takes no new names can only be
        // written where it is, as it always could.
        if (exists && (*error == EACCES || *error == EPERM)) {
            // The in-place path checks the input again, on the descriptor it opens.
            return OpenInPlace(*fileName, input);
        }
        return FileFault(ExitStatus::CannotOpen, "cannot open", *fileName, *error);
    }
    auto& [stream, temporaryName] = std::get<std::pair<std::FILE*, std::string>>(temporary);
    // The stream is both written and owned. Messages use the user's name, not the temporary's.
    TextOutput output(stream, OwnedFile(stream), *fileName);
    // A non-empty m_temporary makes Finish call Replace, and makes the destructor remove the file
    // if Finish never succeeds.
    output.m_temporary = temporaryName;
    output.m_target = target.string();
    return output;
}

std::optional<FileFailure> TextOutput::Write(std::string_view text)
{
    // A short write is a failure. Bytes may only be buffered here, so some write failures show
    // first in Finish.
    if (std::fwrite(text.data(), 1, text.size(), m_stream) != text.size()) {
        return FileFault(ExitStatus::WriteFailure, "cannot write", m_name, errno);
    }
    return std::nullopt;
}

std::optional<FileFailure> TextOutput::Finish()
{
    // Every output is flushed first, including standard output, which is never closed here.
    if (std::fflush(m_stream) != 0) {
        return FileFault(ExitStatus::WriteFailure, "cannot write", m_name, errno);
    }
    if (!m_temporary.empty()) {
        return Replace();
    }
    // release() before fclose keeps the deleter from closing the stream a second time.
    if (m_owned && std::fclose(m_owned.release()) != 0) {
        return FileFault(ExitStatus::WriteFailure, "cannot write", m_name, errno);
    }
    return std::nullopt;
}

// The temporary file reaches the disk before it takes the target's place, so
// the target holds either its earlier or its complete new content.
std::optional<FileFailure> TextOutput::Replace()
{
    // If any step below fails, m_temporary stays set, so the destructor removes the leftover
    // temporary file.
    if (::fsync(::fileno(m_stream)) != 0) {
        return FileFault(ExitStatus::WriteFailure, "cannot write", m_name, errno);
    }
    // release() hands the stream to fclose so the deleter does not close it again; m_stream is not
    // used after this.
    if (std::fclose(m_owned.release()) != 0) {
        return FileFault(ExitStatus::WriteFailure, "cannot write", m_name, errno);
    }
    // The temporary file sits in the target's folder, so the rename replaces the target in one
    // step.
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        return FileFault(ExitStatus::WriteFailure, "cannot write", m_name, errno);
    }
    // The destructor leaves the renamed file alone.
    m_temporary.clear();
    return std::nullopt;
}

std::optional<FileFailure> WriteText(const std::optional<std::string>& fileName, std::string_view text,
                                     std::FILE* standardOutput)
{
    // No input is given, so no input-file check is made.
    auto output = TextOutput::Open(fileName, standardOutput);
    if (auto* failure = std::get_if<FileFailure>(&output)) {
        return *failure;
    }
    TextOutput& open = std::get<TextOutput>(output);
    if (auto failure = open.Write(text)) {
        return failure;
    }
    // If Write fails and returns early, the destructor removes any temporary file, and the target
    // keeps its old content.
    return open.Finish();
}

} // namespace feedzone::cli
