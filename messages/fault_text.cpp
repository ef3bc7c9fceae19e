/*
 * Maps faults to the fault box's Japanese texts. Arithmetic kinds and errno values each get a
 * fixed message. FaultMessage picks a message by the exception's dynamic type, and FaultBoxText
 * adds the closing full stop that the window and the command line show.
 */
#include "messages/fault_text.h"

#include "model/number_text.h"
#include "run/io_fault.h"

#include <cerrno>
#include <system_error>

namespace feedzone {

namespace {

std::string OtherIoErrorMessage(int errorNumber)
{
    // An unmapped error number is shown as the number itself.
    return "I/O エラー (" + IntegerText(errorNumber) + ")";
}

} // namespace

std::string ArithmeticFaultMessage(ArithmeticFaultKind kind)
{
    switch (kind) {
    case ArithmeticFaultKind::DivisionByZero:
        return "0 による浮動小数点数除算";
    case ArithmeticFaultKind::Overflow:
        return "浮動小数点数のオーバーフロー";
    case ArithmeticFaultKind::InvalidOperation:
        break;
    }
    // InvalidOperation, and any kind outside the listed ones, share this message.
    return "不正な浮動小数点数演算命令";
}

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

std::string FaultMessage(const std::exception& fault)
{
    // The casts are tried in order. A std::system_error of any other category falls through to
    // what().
    if (const auto* arithmetic = dynamic_cast<const ArithmeticFault*>(&fault)) {
        return ArithmeticFaultMessage(arithmetic->Kind());
    }
    if (const auto* io = dynamic_cast<const IoFault*>(&fault)) {
        return IoFaultMessage(io->ErrorNumber());
    }
    if (const auto* system = dynamic_cast<const std::system_error*>(&fault)) {
        const std::error_category& category = system->code().category();
        if (category == std::generic_category() || category == std::system_category()) {
            return IoFaultMessage(system->code().value());
        }
    }
    return fault.what();
}

std::optional<std::string> RunFaultMessage(const RunOutcome& outcome)
{
    switch (outcome.ending) {
    case RunEnding::ArithmeticFault:
        // Relies on an arithmetic-fault outcome carrying its evaluation.
        return ArithmeticFaultMessage(outcome.evaluation->ending.faultKind);
    case RunEnding::WriteFailure:
        return IoFaultMessage(outcome.writeErrorNumber);
    case RunEnding::InvalidParameterText:
    case RunEnding::HeaderCannotOpen:
    case RunEnding::Case1Negative:
    case RunEnding::LaterStageCannotOpen:
    case RunEnding::Success:
        // These endings give no fault text, so WindowText shows the run's own message instead.
        break;
    }
    return std::nullopt;
}

std::string WindowText(const RunOutcome& outcome, std::string_view shownMessage)
{
    if (const std::optional<std::string> fault = RunFaultMessage(outcome)) {
        return FaultBoxText(*fault);
    }
    return std::string(shownMessage);
}

std::string FaultBoxText(std::string_view message)
{
    std::string text(message);
    // The last byte is compared as unsigned. "(13)" ends in ')' (0x29) and gets no stop, a letter
    // gets one, and an empty message becomes ".".
    if (text.empty() || static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
        text += '.';
    }
    return text;
}

std::string FaultBoxText(const std::exception& fault)
{
    return FaultBoxText(FaultMessage(fault));
}

} // namespace feedzone
