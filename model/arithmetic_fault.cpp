#include "model/arithmetic_fault.h"

namespace feedzone {
namespace {

const char* MessageOf(ArithmeticFaultKind kind)
{
    switch (kind) {
    case ArithmeticFaultKind::DivisionByZero:
        return "0 による浮動小数点数除算";
    case ArithmeticFaultKind::Overflow:
        return "浮動小数点数のオーバーフロー";
    case ArithmeticFaultKind::InvalidOperation:
        break;
    }
    return "不正な浮動小数点数演算命令";
}

} // namespace

std::string_view ArithmeticFaultKindName(ArithmeticFaultKind kind)
{
    switch (kind) {
    case ArithmeticFaultKind::DivisionByZero:
        return "division by zero";
    case ArithmeticFaultKind::Overflow:
        return "overflow";
    case ArithmeticFaultKind::InvalidOperation:
        break;
    }
    return "invalid operation";
}

ArithmeticFault::ArithmeticFault(ArithmeticFaultKind kind) : Fault(MessageOf(kind)), m_kind(kind) {}

} // namespace feedzone
