/*
 * Splits a range of units into contiguous pieces and runs them under one RunSteering. The calling
 * thread starts the other pieces' threads, runs any piece whose thread fails to start and then
 * piece 0, polling progress between steps, and waits in PiecesAtWork while still polling.
 * JoinedThreads joins every thread before the first recorded failure, or a cancellation, is raised
 * to the caller. Each piece checks Stopping before every step, so all of them wind down within one
 * step of a failure or cancellation.
 */
#include "analysis/parallel_pieces.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace feedzone {

namespace {

constexpr std::chrono::milliseconds kProgressInterval{kProgressIntervalMilliseconds};

// hardware_concurrency may return 0, hence the floor of one thread.
unsigned ThreadsOf(unsigned threads)
{
    return threads != 0 ? threads : std::max(1U, std::thread::hardware_concurrency());
}

// Counts the started pieces still at work, so that the calling thread can
// report progress while it waits for them.
class PiecesAtWork {
public:
    void Started()
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        ++m_atWork;
    }

    void Ended()
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            --m_atWork;
        }
        // Notifies after releasing the lock, so the woken waiter does not block on it at once.
        m_changed.notify_all();
    }

    // Waits until no piece is at work, calling poll at every interval.
    void AwaitAll(const std::function<void()>& poll)
    {
        // The timed wait makes poll run at least once per interval even while no piece ends. The
        // lock is released around poll, so a slow callback cannot block pieces that are ending.
        std::unique_lock<std::mutex> hold(m_lock);
        while (m_atWork != 0) {
            m_changed.wait_for(hold, kProgressInterval);
            hold.unlock();
            poll();
            hold.lock();
        }
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::size_t m_atWork = 0;
};

// Started threads, joined however the scope is left.
class JoinedThreads {
public:
    explicit JoinedThreads(std::size_t capacity) { m_threads.reserve(capacity); }
    JoinedThreads(const JoinedThreads&) = delete;
    JoinedThreads& operator=(const JoinedThreads&) = delete;

    // Threads run lambdas that capture ForEachPiece's locals by reference, so they must be joined
    // before those locals are destroyed.
    ~JoinedThreads()
    {
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }

    // False when the system starts no more threads (or none at all, as a
    // WebAssembly build without threads).
    template <typename Work>
    bool TryStart(Work&& work)
    {
        // If the thread cannot be created, emplace_back throws and the work never runs, so the
        // caller runs it itself.
        try {
            m_threads.emplace_back(std::forward<Work>(work));
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

private:
    std::vector<std::thread> m_threads;
};

} // namespace

// The first progress report comes one interval after construction.
RunSteering::RunSteering(const RunControl& control, std::size_t totalUnits)
    : m_threads(ThreadsOf(control.threads)), m_cancel(control.cancel),
      m_progress(control.progress), m_total(totalUnits),
      m_lastReport(std::chrono::steady_clock::now())
{
}

void RunSteering::Advance(std::size_t units) noexcept
{
    m_done.fetch_add(units, std::memory_order_relaxed);
}

bool RunSteering::Stopping() const noexcept
{
    return m_failed.load(std::memory_order_acquire) || (m_cancel != nullptr && m_cancel->Cancelled());
}

void RunSteering::Poll()
{
    if (!m_progress) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Throttles the callback to one call per interval.
    if (now - m_lastReport < kProgressInterval) {
        return;
    }
    m_lastReport = now;
    Report();
}

void RunSteering::Report()
{
    try {
        // Clamping keeps the reported count from ever exceeding the total.
        m_progress(RunProgress{std::min(m_done.load(std::memory_order_relaxed), m_total), m_total});
    } catch (...) {
        Fail(std::current_exception());
    }
}

void RunSteering::RaiseIfStopped() const
{
    if (m_failed.load(std::memory_order_acquire)) {
        std::exception_ptr failure;
        {
            const std::lock_guard<std::mutex> hold(m_failureLock);
            failure = m_failure;
        }
        std::rethrow_exception(failure);
    }
    if (m_cancel != nullptr && m_cancel->Cancelled()) {
        throw RunCancelled();
    }
}

// Raises first so a stopped run gets no final report; the second check raises a failure of that
// last report.
void RunSteering::Finish()
{
    RaiseIfStopped();
    if (m_progress) {
        Report();
        RaiseIfStopped();
    }
}

void RunSteering::Fail(std::exception_ptr failure) noexcept
{
    const std::lock_guard<std::mutex> hold(m_failureLock);
    // Only the first failure is kept; later ones are dropped.
    if (!m_failed.load(std::memory_order_relaxed)) {
        m_failure = std::move(failure);
        m_failed.store(true, std::memory_order_release);
    }
}

void ForEachPiece(RunSteering& steering, std::size_t first, std::size_t count,
                  const std::function<void(std::size_t begin, std::size_t end)>& work)
{
    // Nothing to split, but a stop already recorded is still raised.
    if (count == 0) {
        steering.RaiseIfStopped();
        return;
    }
    // Example: 5000 units on 8 threads give min(8, 4) = 4 pieces; 500 units give one piece and no
    // thread.
    const std::size_t pieces = std::max<std::size_t>(1, std::min<std::size_t>(steering.Threads(), count / kMinUnitsPerPiece));
    // Piece sizes differ by at most one, the earlier pieces taking the remainder. Example: 5003
    // units in 4 pieces give bounds 0, 1251, 2502, 3753, 5003.
    const auto bound = [first, count, pieces](std::size_t piece) { return first + piece * (count / pieces) + std::min(piece, count % pieces); };
    const auto runPiece = [&](std::size_t piece, bool onCallingThread) noexcept {
        try {
            const std::size_t end = bound(piece + 1);
            for (std::size_t begin = bound(piece); begin < end && !steering.Stopping();) {
                const std::size_t stepEnd = begin + std::min(kUnitsPerStep, end - begin);
                work(begin, stepEnd);
                steering.Advance(stepEnd - begin);
                begin = stepEnd;
                // Only the calling thread polls, since Poll updates m_lastReport without a lock.
                if (onCallingThread) {
                    steering.Poll();
                }
            }
        } catch (...) {
            steering.Fail(std::current_exception());
        }
    };

    PiecesAtWork atWork;
    {
        JoinedThreads started(pieces - 1);
        for (std::size_t piece = 1; piece < pieces; ++piece) {
            // Counted before the thread starts, so AwaitAll cannot find zero while a thread has
            // yet to begin. On a failed start the count is undone and the piece runs here.
            atWork.Started();
            const bool onThread = started.TryStart([&runPiece, &atWork, piece] {
                runPiece(piece, false);
                atWork.Ended();
            });
            if (!onThread) {
                atWork.Ended();
                runPiece(piece, true);
            }
        }
        // Piece 0 runs after all other pieces are started, so they work alongside it.
        runPiece(0, true);
        atWork.AwaitAll([&steering] { steering.Poll(); });
    }
    // Runs after the scope's end has joined every thread, so every piece's failure has been
    // recorded.
    steering.RaiseIfStopped();
}

} // namespace feedzone
