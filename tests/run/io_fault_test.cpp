#include "run/io_fault.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace feedzone {
namespace {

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

TEST(IoFault, IsAFaultCarryingItsNumberAndMessage)
{
    const IoFault fault(ENOSPC);
    const Fault& asFault = fault;
    EXPECT_EQ(fault.ErrorNumber(), ENOSPC);
    EXPECT_STREQ(asFault.what(), "ディスクがいっぱいです");
    EXPECT_EQ(FaultBoxText(IoFault(EFBIG).what()), "I/O エラー (27)");
}

} // namespace
} // namespace feedzone
