// Work over a range of units split into contiguous pieces on threads, steered
// by a RunControl: every piece goes in steps short enough that a cancellation
// is seen within a few milliseconds, and the calling thread reports progress
// while it computes its own piece and while it waits for the others. The one
// place where the analyses start threads.
#pragma once

#include "analysis/run_control.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>

namespace feedzone {

// No piece of a split is made smaller than this many units, so that small work
// starts fewer threads, or none, rather than threads that cost more than it.
inline constexpr std::size_t kMinUnitsPerPiece = 1024;

// The units a piece computes between two looks at the token: about a
// millisecond of model evaluations.
inline constexpr std::size_t kUnitsPerStep = 4096;

// One run's steering over all the pieces it splits, however many times it
// splits: the units done, the token, the progress callback, and the first
// failure of a piece or of the callback.
class RunSteering {
public:
    RunSteering(const RunControl& control, std::size_t totalUnits);
    RunSteering(const RunSteering&) = delete;
    RunSteering& operator=(const RunSteering&) = delete;

    // Any thread: count units as done.
    void Advance(std::size_t units) noexcept;

    // Any thread: whether work should stop (cancelled, or a piece failed).
    bool Stopping() const noexcept;

    // Calling thread: calls the progress callback when it is due; a failure
    // of the callback stops the run.
    void Poll();

    // Calling thread: raises what stopped the run, if anything did: a piece's
    // exception, the callback's, or RunCancelled.
    void RaiseIfStopped() const;

    // Calling thread, once at the end of a run that was not stopped: the last
    // progress call, with every unit done.
    void Finish();

    // Any thread: keeps the first failure and stops the run.
    void Fail(std::exception_ptr failure) noexcept;

    unsigned Threads() const noexcept { return m_threads; }

private:
    void Report();

    unsigned m_threads;
    const CancelToken* m_cancel;
    std::function<void(const RunProgress&)> m_progress;
    std::size_t m_total;
    std::atomic<std::size_t> m_done{0};
    std::atomic<bool> m_failed{false};
    mutable std::mutex m_failureLock;
    std::exception_ptr m_failure; // written once, before m_failed tells of it
    std::chrono::steady_clock::time_point m_lastReport;
};

// Runs work(begin, end) over [first, first + count) in contiguous pieces, one
// per thread of steering.Threads() (0 the hardware's concurrency; no piece
// under kMinUnitsPerPiece units), each in steps of at most kUnitsPerStep
// units: the first piece on the calling thread, the others on threads of
// their own where one starts (none does in a WebAssembly build without
// threads), else on the calling thread too. Each step's units count as done.
// Returns once every thread has ended; raises what stopped the run, if
// anything did.
void ForEachPiece(RunSteering& steering, std::size_t first, std::size_t count,
                  const std::function<void(std::size_t begin, std::size_t end)>& work);

} // namespace feedzone
