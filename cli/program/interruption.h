// SIGINT (Ctrl-C) and SIGTERM during a command: the first cancels the running
// analysis through its token, so that the command ends by itself, removes what
// it had not finished writing and exits with 128 plus the signal's number. A
// read or write that waits on a pipe or a terminal is broken off by it. A
// second signal of either kind ends the program at once.
#pragma once

#include "analysis/run_control.h"
#include "cli/program/exit_status.h"

#include <atomic>
#include <optional>

namespace feedzone::cli {

class Interruption {
public:
    // Takes over SIGINT and SIGTERM; one Interruption at a time.
    Interruption();
    // Gives them back to the handlers they had.
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    const CancelToken& Token() const { return m_token; }

    // Interrupted after SIGINT, Terminated after SIGTERM, nothing before either.
    std::optional<ExitStatus> Status() const;

private:
    static void Handle(int signal) noexcept;

    CancelToken m_token;
    std::atomic<int> m_signal{0};
    static_assert(std::atomic<int>::is_always_lock_free);
};

} // namespace feedzone::cli
