#include "run/result_report.h"

#include "run/io_fault.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace feedzone {

namespace {

// ---- Number text -------------------------------------------------------------

constexpr int kSignificantDigits = 18;

// A magnitude as 0.d1 d2 d3 ... x 10^exponent, d1 not zero.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// The magnitude rounded to 18 significant digits, ties to even.
DecimalDigits EighteenDigits(double magnitude)
{
    // "d.ddddddddddddddddde-XXX" needs at most 24 characters.
    std::array<char, 32> buffer{};
    const char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::scientific, kSignificantDigits - 1)
                          .ptr;
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t exponentMark = text.find('e');

    DecimalDigits result;
    result.digits.reserve(kSignificantDigits);
    result.digits += text.front();
    result.digits.append(text.substr(2, exponentMark - 2));

    std::string_view exponentText = text.substr(exponentMark + 1);
    const bool negativeExponent = exponentText.front() == '-';
    exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    result.exponent = (negativeExponent ? -exponent : exponent) + 1;
    return result;
}

// Keeps the first `count` digits, rounding half up on the first digit dropped; a carry
// out of the first digit (or count 0 with a first digit of 5 or more) leaves "1" and
// raises the exponent. Trailing zeros are removed; no digit left means zero.
void KeepDigits(DecimalDigits& number, int count)
{
    if (count < 0) {
        number.digits.clear();
        return;
    }
    const auto kept = static_cast<std::size_t>(count);
    if (kept < number.digits.size()) {
        const bool roundUp = number.digits[kept] >= '5';
        number.digits.resize(kept);
        if (roundUp) {
            auto position = number.digits.rbegin();
            while (position != number.digits.rend() && *position == '9') {
                *position = '0';
                ++position;
            }
            if (position == number.digits.rend()) {
                number.digits.assign(1, '1');
                ++number.exponent;
            } else {
                ++*position;
            }
        }
    }
    const std::size_t lastNonZero = number.digits.find_last_not_of('0');
    number.digits.resize(lastNonZero == std::string::npos ? 0 : lastNonZero + 1);
}

std::string ZeroText(int decimals, char decimalSeparator)
{
    std::string text = "0";
    text += decimalSeparator;
    text.append(static_cast<std::size_t>(std::max(decimals, 0)), '0');
    return text;
}

std::string ExponentText(const DecimalDigits& number, bool negative, int decimals,
                         char decimalSeparator)
{
    std::string text = negative ? "-" : "";
    text += number.digits.front();
    if (number.digits.size() > 1) {
        text += decimalSeparator;
        text.append(number.digits, 1);
    }
    std::array<char, 16> digits{};
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), number.exponent - 1).ptr;
    const auto digitCount = static_cast<int>(end - digits.data());
    text += 'E';
    text.append(static_cast<std::size_t>(std::max(decimals - digitCount, 0)), '0');
    text.append(digits.data(), end);
    return text;
}

std::string FixedText(const DecimalDigits& number, bool negative, int decimals,
                      char decimalSeparator)
{
    std::string text = negative ? "-" : "";
    const std::size_t integerDigits = static_cast<std::size_t>(std::max(number.exponent, 0));
    const std::size_t keptIntegerDigits = std::min(integerDigits, number.digits.size());
    if (integerDigits == 0) {
        text += '0';
    } else {
        text.append(number.digits, 0, keptIntegerDigits);
        text.append(integerDigits - keptIntegerDigits, '0');
    }
    text += decimalSeparator;
    const std::size_t fractionStart = text.size();
    text.append(static_cast<std::size_t>(std::max(-number.exponent, 0)), '0');
    text.append(number.digits, keptIntegerDigits);
    const std::size_t fractionDigits = text.size() - fractionStart;
    text.append(static_cast<std::size_t>(decimals) - fractionDigits, '0');
    return text;
}

// ---- Report lines ------------------------------------------------------------

constexpr std::string_view kLineEnd = "\r\n";

// A header line: its text, and for a value line the value and how it is written.
struct HeaderLine {
    std::string_view text;
    double OperatingParameters::*value = nullptr;
    int precision = 0;
    int decimals = 0;
};

constexpr std::array<HeaderLine, 16> kHeaderLines{{
    {""},
    {"    Barrel Diameter (cm)                       =  ", &OperatingParameters::BarrelDiameter, 5, 2},
    {"    Channel Height (cm)                        =  ", &OperatingParameters::ChannelHeight, 5, 2},
    {"    L/D (-)                                    =  ", &OperatingParameters::LengthToDiameter, 4, 1},
    {"    Screw Pitch (cm)                           =  ", &OperatingParameters::ScrewPitch, 5, 2},
    {"    Flight Width parallel to Screw Axis (cm)   =  ", &OperatingParameters::FlightWidthAxial, 5, 2},
    {"    R.P.M. (rpm)                               =  ", &OperatingParameters::ScrewSpeed, 5, 1},
    {"    Pressure Ratio (-)                         =  ", &OperatingParameters::PressureRatio, 6, 1},
    {""},
    {"    [ Friction Coefficient ]"},
    {"    between Barrel and Solid [axial] (-)       =  ", &OperatingParameters::BarrelFrictionAxial, 5, 3},
    {"    between Barrel and Solid [circum.] (-)     =  ", &OperatingParameters::BarrelFrictionCircum, 5, 3},
    {"    between Screw and Solid (-)                =  ", &OperatingParameters::ScrewFriction, 5, 3},
    {""},
    {""},
    {"    [ Calculation Result ]"},
}};

constexpr std::array<std::string_view, 4> kCaseLabels{
    "    Output - Case 1 (cm3/sec)                  =  ",
    "    Output - Case 2 (cm3/sec)                  =  ",
    "    Output - Case 3 (cm3/sec)                  =  ",
    "    Output - Case 4 (cm3/sec)                  =  ",
};
constexpr int kCaseOutputPrecision = 7;
constexpr int kCaseOutputDecimals = 2;

constexpr std::array<std::string_view, 8> kNoteLines{
    "",
    "    <Note>",
    "      Case 1: full friction, and pressure rise",
    "      Case 2: no friction between both flights and solid,",
    "              and no pressure rise",
    "      Case 3: no friction between trailing flight and solid,",
    "              and no pressure rise",
    "      Case 4: full friction, and no pressure rise",
};

// ---- Report file -------------------------------------------------------------

constexpr int kOpenFlags = O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

enum class OpenMode {
    CreateOrEmpty,  // an existing file, or a new one
    AppendExisting, // an existing file only
};

// A descriptor for a report name, and whether opening it created the file.
struct OpenedName {
    int descriptor = -1;
    bool created = false;
};

// Tells a file the open created apart from one that existed, so that only an
// existing file is judged by its permissions and only a new one is ours to remove.
// An existing name is opened with O_CREAT as well, so that the kernel's guard
// against files planted in shared sticky folders still applies to it.
// Non-blocking, so that a FIFO without a reader cannot hold the open.
OpenedName OpenOrCreate(const std::string& name)
{
    const int descriptor = ::open(name.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0666);
    if (descriptor >= 0 || errno != EEXIST) {
        return {descriptor, descriptor >= 0};
    }
    // The name exists, or it is a link to a missing file, which the kernel
    // creates as it follows the link; either way the file counts as existing.
    return {::open(name.c_str(), kOpenFlags | O_CREAT, 0666), false};
}

bool SameFile(const struct stat& status, dev_t device, ino_t inode)
{
    return status.st_dev == device && status.st_ino == inode;
}

// Removes the entry at path if it is still the given file; failures are ignored.
void RemoveIfSameFile(const std::string& path, dev_t device, ino_t inode)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && SameFile(status, device, inode)) {
        ::unlink(path.c_str());
    }
}

// A file that grants nobody write permission is read-only, for the superuser too.
bool IsReadOnly(const struct stat& status)
{
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Takes an exclusive flock and a write lock on the whole file through this open
// file description, both without waiting. On Linux the two kinds do not see each
// other: a file locked either way by another program fails here, and while a stage
// writes, both kinds keep other writers off.
bool LockAgainstOtherWriters(int descriptor)
{
    struct flock wholeFile {};
    wholeFile.l_type = F_WRLCK;
    wholeFile.l_whence = SEEK_SET;
    return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::fcntl(descriptor, F_OFD_SETLK, &wholeFile) == 0;
}

// The report file, open for one stage and locked against other writers meanwhile.
// The descriptor is closed on every way out; Close reports a failing close.
class ReportFile {
public:
    // Nothing when the name cannot be opened: empty, holding a NUL byte, missing,
    // not permitted, read-only, locked by another program, or not a regular file.
    // Nothing has been changed then, and a file this open created is removed again.
    static std::optional<ReportFile> Open(const std::string& name, OpenMode mode)
    {
        if (name.empty() || name.find('\0') != std::string::npos) {
            return std::nullopt;
        }
        const OpenedName opened = mode == OpenMode::CreateOrEmpty
                                      ? OpenOrCreate(name)
                                      : OpenedName{::open(name.c_str(), kOpenFlags | O_APPEND), false};
        if (opened.descriptor < 0) {
            return std::nullopt;
        }
        ReportFile file(opened.descriptor);
        if (::fstat(opened.descriptor, &file.m_status) != 0 || !S_ISREG(file.m_status.st_mode) ||
            (!opened.created && IsReadOnly(file.m_status))) {
            return std::nullopt;
        }
        if (!LockAgainstOtherWriters(opened.descriptor)) {
            if (opened.created) {
                RemoveIfSameFile(name, file.Device(), file.Inode());
            }
            return std::nullopt;
        }
        return file;
    }

    ReportFile(ReportFile&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1)), m_status(other.m_status)
    {
    }
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    ReportFile& operator=(ReportFile&&) = delete;

    ~ReportFile()
    {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
    }

    dev_t Device() const { return m_status.st_dev; }
    ino_t Inode() const { return m_status.st_ino; }

    void Truncate()
    {
        if (::ftruncate(m_descriptor, 0) != 0) {
            throw IoFault(errno);
        }
    }

    void Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(m_descriptor, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw IoFault(errno);
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void Close()
    {
        if (::close(std::exchange(m_descriptor, -1)) != 0) {
            throw IoFault(errno);
        }
    }

private:
    explicit ReportFile(int descriptor) : m_descriptor(descriptor) {}

    int m_descriptor;
    struct stat m_status {};
};

// The path a name leads to with every link resolved; empty when it cannot be told.
std::string ResolvedPath(const std::string& name)
{
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::canonical(name, error);
    return error ? std::string() : resolved.string();
}

// Appends to an existing report file; a missing file is an open failure, never created.
bool AppendToReport(const std::string& fileName, const ReportWriter::MessageSink& showMessage,
                    std::string_view text)
{
    std::optional<ReportFile> file = ReportFile::Open(fileName, OpenMode::AppendExisting);
    if (!file) {
        showMessage(kFileCannotOpenMessage);
        return false;
    }
    file->Write(text);
    file->Close();
    return true;
}

} // namespace

std::string FormatFixed(double value, int precision, int decimals, char decimalSeparator)
{
    if (!std::isfinite(value)) {
        throw std::invalid_argument("a report number must be finite");
    }
    if (value == 0.0) {
        return ZeroText(decimals, decimalSeparator);
    }
    const bool negative = value < 0.0;
    DecimalDigits number = EighteenDigits(negative ? -value : value);
    KeepDigits(number, std::min(number.exponent + decimals, precision));
    if (number.digits.empty()) {
        return ZeroText(decimals, decimalSeparator);
    }
    if (number.exponent > precision) {
        return ExponentText(number, negative, decimals, decimalSeparator);
    }
    return FixedText(number, negative, decimals, decimalSeparator);
}

std::string ReportHeaderText(const OperatingParameters& params, char decimalSeparator)
{
    std::string text;
    for (const HeaderLine& line : kHeaderLines) {
        text += line.text;
        if (line.value != nullptr) {
            text += FormatFixed(params.*line.value, line.precision, line.decimals, decimalSeparator);
        }
        text += kLineEnd;
    }
    return text;
}

std::string ReportCaseLineText(int caseNumber, double output, char decimalSeparator)
{
    std::string text(kCaseLabels.at(static_cast<std::size_t>(caseNumber - 1)));
    text += FormatFixed(output, kCaseOutputPrecision, kCaseOutputDecimals, decimalSeparator);
    text += kLineEnd;
    return text;
}

std::string ReportNoteBlockText()
{
    std::string text;
    for (const std::string_view line : kNoteLines) {
        text += line;
        text += kLineEnd;
    }
    return text;
}

ReportWriter::ReportWriter(std::string fileName, char decimalSeparator, MessageSink showMessage)
    : m_fileName(std::move(fileName)), m_decimalSeparator(decimalSeparator),
      m_showMessage(std::move(showMessage))
{
}

bool ReportWriter::BeginReport(const OperatingParameters& params)
{
    // The file is emptied only once it is known to be ours to write: a file that
    // cannot be locked, is read-only or is no regular file stays as it was.
    m_written.reset();
    std::optional<ReportFile> file = ReportFile::Open(m_fileName, OpenMode::CreateOrEmpty);
    if (!file) {
        m_showMessage(kFileCannotOpenMessage);
        return false;
    }
    m_written = WrittenFile{ResolvedPath(m_fileName), file->Device(), file->Inode()};
    file->Truncate();
    file->Write(ReportHeaderText(params, m_decimalSeparator));
    file->Close();
    return true;
}

bool ReportWriter::AppendCaseLine(int caseNumber, double output)
{
    return AppendToReport(m_fileName, m_showMessage,
                          ReportCaseLineText(caseNumber, output, m_decimalSeparator));
}

bool ReportWriter::AppendNoteBlock()
{
    return AppendToReport(m_fileName, m_showMessage, ReportNoteBlockText());
}

void ReportWriter::DiscardReport()
{
    if (!m_written) {
        return;
    }
    // The file first, while it still stands where the name led: once it is gone,
    // another file could take its place and its number.
    if (!m_written->resolvedPath.empty()) {
        RemoveIfSameFile(m_written->resolvedPath, m_written->device, m_written->inode);
    }
    ::unlink(m_fileName.c_str());
    m_written.reset();
}

} // namespace feedzone
