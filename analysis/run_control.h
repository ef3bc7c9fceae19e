// How a long computation is steered from outside: how many threads it may use,
// a token that stops it, and a callback that hears how far it has come. Every
// analysis that can take more than a moment (the batch evaluation, sweeps,
// maps, uncertainty runs) takes one.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <stdexcept>

namespace feedzone {

// Cancelled from any thread, or from a signal handler: Cancel() only stores
// to a lock-free atomic. A run checks it at least every few milliseconds of
// work, on every thread it started, and then ends with RunCancelled.
class CancelToken {
public:
    void Cancel() noexcept { m_cancelled.store(true, std::memory_order_relaxed); }
    bool Cancelled() const noexcept { return m_cancelled.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_cancelled{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};

// Raised by a run whose token was cancelled, once every thread it started has
// ended; what it handed to its visitor before stays handed.
class RunCancelled : public std::runtime_error {
public:
    RunCancelled() : std::runtime_error("the run was cancelled") {}
};

// How far a run has come: done of total units of work (sets evaluated, for
// most runs). total does not change during a run; done only grows.
struct RunProgress {
    std::size_t done = 0;
    std::size_t total = 0;
};

// How often, at the least, a run calls its progress callback while it works.
inline constexpr int kProgressIntervalMilliseconds = 50;

struct RunControl {
    // 0 takes the hardware's concurrency; 1 computes on the calling thread and
    // starts none; more split the work into as many contiguous pieces.
    unsigned threads = 1;
    // Checked at least every few milliseconds of work; none runs to the end.
    const CancelToken* cancel = nullptr;
    // Called on the calling thread only, at least every
    // kProgressIntervalMilliseconds while the run works and once when it
    // ends; it may cancel the token (Python checks its signals there). An
    // exception it raises ends the run as a cancellation would.
    std::function<void(const RunProgress&)> progress;
};

// A run on that many threads, neither cancelled nor watched.
inline RunControl WithThreads(unsigned threads)
{
    return RunControl{threads, nullptr, {}};
}

} // namespace feedzone
