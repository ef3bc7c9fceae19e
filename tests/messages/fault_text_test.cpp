/*
 * Checks how faults become the text shown to the user. FaultMessage picks a message by the fault's
 * dynamic type. Arithmetic faults map by kind, and IoFault and std::system_error map by error
 * number, with no prefix from what(). Any other exception shows its own what(). FaultBoxText then
 * adds a full stop, depending on the last character of the message.
 */
#include "messages/fault_text.h"

#include "model/arithmetic_fault.h"
#include "run/io_fault.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ios>
#include <stdexcept>
#include <string>
#include <system_error>

namespace feedzone {
namespace {

// The cases fix the rule: '/' sits just above '.' in ASCII and gets a stop, while ',', '!' and ')'
// sit at or below it and get none. A multibyte character's bytes are all high, so Japanese text
// gets a stop. An empty message becomes just ".".
TEST(FaultBoxText, AppendsFullStopOnlyAfterCharactersAboveIt)
{
    struct Case {
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {"不正な浮動小数点数演算命令", "不正な浮動小数点数演算命令."},
        {"I/O エラー (27)", "I/O エラー (27)"},
        {"File can not open!", "File can not open!"},
        {"abc.", "abc."},
        {"abc", "abc."},
        {"ends in a slash/", "ends in a slash/."},
        {"ends in a comma,", "ends in a comma,"},
        {"", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(FaultBoxText(c.message), c.expected);
    }
}

// Each kind has one fixed message, and the same text must come back from the kind alone and from
// the fault object.
TEST(FaultBoxText, ArithmeticFaultsByKind)
{
    struct Case {
        ArithmeticFaultKind kind;
        const char* message;
    };
    const Case cases[] = {
        {ArithmeticFaultKind::DivisionByZero, "0 による浮動小数点数除算"},
        {ArithmeticFaultKind::InvalidOperation, "不正な浮動小数点数演算命令"},
        {ArithmeticFaultKind::Overflow, "浮動小数点数のオーバーフロー"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ArithmeticFaultMessage(c.kind), c.message);
        const ArithmeticFault fault(c.kind);
        // Reaching the fault through a std::exception reference checks that the lookup follows the
        // dynamic type, not the static one.
        const std::exception& base = fault;
        EXPECT_EQ(FaultMessage(base), c.message);
        EXPECT_EQ(FaultBoxText(base), std::string(c.message) + ".");
    }
}

// Several numbers share a meaning and so share a text: EMFILE and ENFILE, EACCES, EPERM and EROFS,
// ENOSPC and EDQUOT. Any other number, including 0, negatives and large values, falls back to "I/O
// エラー (n)" with n printed as given, so EFBIG shows 27.
TEST(IoFaultMessage, ErrorNumbersMapByMeaning)
{
    const struct {
        int errorNumber;
        const char* message;
    } cases[] = {
        {ENOENT, "ファイルが見つかりません"},
        {ENOTDIR, "ファイル名の指定が間違っています"},
        {EMFILE, "オープンしたファイルが多すぎます"},
        {ENFILE, "オープンしたファイルが多すぎます"},
        {EACCES, "ファイルへのアクセスが拒否されました"},
        {EPERM, "ファイルへのアクセスが拒否されました"},
        {EROFS, "ファイルへのアクセスが拒否されました"},
        {ENOSPC, "ディスクがいっぱいです"},
        {EDQUOT, "ディスクがいっぱいです"},
        {EIO, "I/O エラー (5)"},
        {EFBIG, "I/O エラー (27)"},
        {0, "I/O エラー (0)"},
        {-3, "I/O エラー (-3)"},
        {123456, "I/O エラー (123456)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errorNumber);
        EXPECT_EQ(IoFaultMessage(c.errorNumber), c.message);
    }
}

// The report's write failures and the folder browser's errors read alike.
TEST(FaultBoxText, ErrorNumbersOfIoFaultsAndSystemErrors)
{
    // The fallback text ends in ')', below '.', so EFBIG gets no full stop while the ENOSPC text
    // gets one.
    EXPECT_EQ(FaultBoxText(IoFault(ENOSPC)), "ディスクがいっぱいです.");
    EXPECT_EQ(FaultBoxText(IoFault(EFBIG)), "I/O エラー (27)");
    // Both the generic and the system category map by error number, and the "opendir" prefix in
    // what() does not reach the text.
    EXPECT_EQ(FaultBoxText(std::system_error(EACCES, std::generic_category())),
              "ファイルへのアクセスが拒否されました.");
    EXPECT_EQ(FaultBoxText(std::system_error(ENOENT, std::system_category(), "opendir")),
              "ファイルが見つかりません.");
}

TEST(FaultBoxText, OtherFaultsShowTheirOwnText)
{
    EXPECT_EQ(FaultBoxText(std::runtime_error("something else")), "something else.");
    // A stream error from std::io_errc is not mapped by number, so FaultMessage passes its what()
    // through unchanged.
    const std::system_error streamError(std::io_errc::stream, "reading");
    EXPECT_EQ(FaultMessage(streamError), streamError.what());
}

} // namespace
} // namespace feedzone
