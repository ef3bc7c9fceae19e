#include "cli/program/interruption.h"

#include <signal.h>

namespace feedzone::cli {

namespace {

// The Interruption whose token the handler cancels: read in the handler, so
// lock-free.
std::atomic<Interruption*> g_current{nullptr};
static_assert(std::atomic<Interruption*>::is_always_lock_free);

constexpr int kSignals[] = {SIGINT, SIGTERM};
struct sigaction g_previous[2];

} // namespace

Interruption::Interruption()
{
    g_current.store(this);
    struct sigaction action {};
    action.sa_handler = &Interruption::Handle;
    sigemptyset(&action.sa_mask);
    // A read or write that waits (a pipe, a terminal) is broken off, so that
    // the command ends; a second signal finds the default action.
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    }
}

Interruption::~Interruption()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    }
    g_current.store(nullptr);
}

std::optional<ExitStatus> Interruption::Status() const
{
    switch (m_signal.load()) {
    case SIGINT:
        return ExitStatus::Interrupted;
    case SIGTERM:
        return ExitStatus::Terminated;
    default:
        return std::nullopt;
    }
}

// Only stores to lock-free atomics, as a signal handler may.
void Interruption::Handle(int signal) noexcept
{
    if (Interruption* current = g_current.load()) {
        current->m_signal.store(signal);
        current->m_token.Cancel();
    }
}

} // namespace feedzone::cli
