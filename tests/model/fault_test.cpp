#include "model/arithmetic_fault.h"
#include "model/fault.h"

#include <gtest/gtest.h>

#include <string>

namespace feedzone {
namespace {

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

TEST(ArithmeticFault, CarriesKindAndFaultBoxMessage)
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
        const ArithmeticFault fault(c.kind);
        EXPECT_EQ(fault.Kind(), c.kind);
        EXPECT_STREQ(fault.what(), c.message);
        const Fault& base = fault;
        EXPECT_EQ(FaultBoxText(base.what()), std::string(c.message) + ".");
    }
}

} // namespace
} // namespace feedzone
