#include "run/io_fault.h"

#include <array>
#include <cerrno>
#include <charconv>

namespace feedzone {

namespace {

std::string OtherIoErrorMessage(int errorNumber)
{
    std::array<char, 16> digits{};
    // Sixteen characters hold every int, so the conversion cannot run out of room.
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), errorNumber).ptr;
    return "I/O エラー (" + std::string(digits.data(), end) + ")";
}

} // namespace

std::string IoFaultMessage(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return "ファイルが見つかりません";
    case ENOTDIR:
        return "ファイル名の指定が間違っています";
    case EMFILE:
    case ENFILE:
        return "オープンしたファイルが多すぎます";
    case EACCES:
    case EPERM:
    case EROFS:
        return "ファイルへのアクセスが拒否されました";
    case ENOSPC:
    case EDQUOT:
        return "ディスクがいっぱいです";
    default:
        return OtherIoErrorMessage(errorNumber);
    }
}

IoFault::IoFault(int errorNumber) : Fault(IoFaultMessage(errorNumber)), m_errorNumber(errorNumber) {}

} // namespace feedzone
