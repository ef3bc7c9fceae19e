// The exit statuses of feedzone-cli: how a command ended, as a shell sees it.
#pragma once

namespace feedzone::cli {

enum class ExitStatus : int {
    Success = 0,
    SomeRowsNotOk = 1,   // batch finished, but at least one row did not end as ok
    Usage = 2,           // unknown option, missing argument, bad range
    InputRejected = 3,   // a parameter text or the batch header could not be read
    CannotOpen = 4,      // a file could not be opened
    Case1Negative = 5,   // Case 1 output negative: run rejected, report deleted
    ArithmeticFault = 6, // the model faulted
    WriteFailure = 7,    // writing or closing an opened file, or standard output, failed
    NoSolution = 8,      // solve: no value in the range reaches the target
    NotEnoughMemory = 9, // memory ran out
    UnexpectedFault = 10, // any other fault the program did not foresee
    Interrupted = 130,   // SIGINT (128 + 2), or a run cancelled: what was not finished is removed
    Terminated = 143,    // SIGTERM (128 + 15), likewise
};

constexpr int ToInt(ExitStatus status) noexcept
{
    return static_cast<int>(status);
}

} // namespace feedzone::cli
