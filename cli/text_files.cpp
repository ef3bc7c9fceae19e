/*
 * Reads whole files and writes text to a named file or to standard output. Each stdio failure
 * becomes a FileFailure whose message names the action, the file and the errno text. A TextOutput
 * is opened, written any number of times, then finished. Finish flushes the stream and closes a
 * file it owns, so a failing close is reported; standard output is only flushed. WriteText runs
 * that sequence once.
 */
#include "cli/text_files.h"

#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

namespace feedzone::cli {

namespace {

FileFailure Failure(ExitStatus status, std::string_view what, const std::string& name, int errorNumber)
{
    // Example: "cannot open 'a.csv': " followed by the generic system message for errorNumber.
    return {status, std::string(what) + " '" + name + "': " + std::generic_category().message(errorNumber)};
}

} // namespace

std::variant<std::string, FileFailure> ReadTextFile(const std::string& fileName)
{
    // Binary mode returns the bytes unchanged, and the unique_ptr closes the file on every return
    // path.
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(fileName.c_str(), "rb"), &std::fclose);
    if (!file) {
        return Failure(ExitStatus::CannotOpen, "cannot open", fileName, errno);
    }
    std::string text;
    std::array<char, 1 << 16> buffer{};
    std::size_t count = 0;
    // Reads in 64 KiB chunks until fread returns 0, which happens both at end of file and on
    // error; ferror then tells the two apart.
    while ((count = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
        text.append(buffer.data(), count);
    }
    if (std::ferror(file.get())) {
        return Failure(ExitStatus::CannotOpen, "cannot read", fileName, errno);
    }
    return text;
}

TextOutput::TextOutput(std::FILE* stream, std::unique_ptr<std::FILE, Closer> owned, std::string name)
    : m_stream(stream), m_owned(std::move(owned)), m_name(std::move(name))
{
}

std::variant<TextOutput, FileFailure> TextOutput::Open(const std::optional<std::string>& fileName)
{
    if (!fileName) {
        return TextOutput(stdout, nullptr, "standard output");
    }
    // Mode "wb" creates the file, or truncates one that already exists.
    std::unique_ptr<std::FILE, Closer> file(std::fopen(fileName->c_str(), "wb"));
    if (!file) {
        return Failure(ExitStatus::CannotOpen, "cannot open", *fileName, errno);
    }
    // The raw pointer is taken before the move, so m_stream still points at the file that m_owned
    // now holds.
    std::FILE* stream = file.get();
    return TextOutput(stream, std::move(file), *fileName);
}

std::optional<FileFailure> TextOutput::Write(std::string_view text)
{
    if (std::fwrite(text.data(), 1, text.size(), m_stream) != text.size()) {
        return Failure(ExitStatus::WriteFailure, "cannot write", m_name, errno);
    }
    return std::nullopt;
}

std::optional<FileFailure> TextOutput::Finish()
{
    if (std::fflush(m_stream) != 0) {
        return Failure(ExitStatus::WriteFailure, "cannot write", m_name, errno);
    }
    // release() hands the pointer to fclose so the Closer cannot close it a second time. A failed
    // close can lose buffered data, so it is reported as a write failure.
    if (m_owned && std::fclose(m_owned.release()) != 0) {
        return Failure(ExitStatus::WriteFailure, "cannot write", m_name, errno);
    }
    return std::nullopt;
}

std::optional<FileFailure> WriteText(const std::optional<std::string>& fileName, std::string_view text)
{
    auto output = TextOutput::Open(fileName);
    if (auto* failure = std::get_if<FileFailure>(&output)) {
        return *failure;
    }
    TextOutput& open = std::get<TextOutput>(output);
    if (auto failure = open.Write(text)) {
        return failure;
    }
    // If Write fails, this line is never reached; the owned file is then closed by the Closer when
    // output is destroyed.
    return open.Finish();
}

} // namespace feedzone::cli
