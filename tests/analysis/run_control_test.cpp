// Long runs steered from outside: every run stops with RunCancelled when its
// token is cancelled, before it starts or while it works (from the progress
// callback, as the Python module does on Ctrl-C), with its threads ended; the
// progress callback is called on the calling thread with a growing count that
// ends at the total; a callback's exception ends the run and comes out of it.
#include "analysis/batch_evaluation.h"
#include "analysis/operating_map.h"
#include "analysis/parallel_pieces.h"
#include "analysis/run_control.h"
#include "analysis/sweep.h"
#include "analysis/uncertainty.h"
#include "model/parameter_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace feedzone {
namespace {

// Positions in kParameters of the parameters the runs vary; they must match the table's order.
constexpr std::size_t kN = 5;
constexpr std::size_t kPR = 6;
constexpr std::size_t kFbc = 8;

// The same broadcast set many times over, with nothing written: work of any
// size without memory for it.
void EvaluateBroadcast(std::size_t sets, const RunControl& control)
{
    // Static, so every pointer handed to the batch refers to one object that lives for the whole
    // program.
    static constexpr OperatingParameters kSet = kDefaultParameters;
    BatchInput input;
    for (std::size_t p = 0; p < kParameterCount; ++p) {
        // Each parameter's input points at this one set's field with 0 as its other member, so all
        // sets draw on the same values.
        input.parameters[p] = {&(kSet.*kParameters[p].field), 0};
    }
    input.count = sets;
    // A default BatchOutput takes no results, so a run of 100 million sets needs no memory for
    // them.
    EvaluateBatch(input, BatchOutput{}, control);
}

UncertaintyRequest Uncertainty(std::size_t samples)
{
    UncertaintyRequest request;
    // One parameter is varied, uniformly between 0.6 and 0.9; everything else comes from the
    // defaults.
    request.vary = {{kFbc, {DistributionKind::Uniform, {0.6, 0.9, 0.0}}}};
    request.samples = samples;
    request.base = kDefaultParameters;
    return request;
}

// A run under test: its name labels failures, units is checked against the progress total it must
// report, and run starts it under a given control.
struct LongRun {
    std::string name;
    std::size_t units; // the run's total
    std::function<void(const RunControl&)> run;
};

// Each run long enough (seconds) that a cancellation at the first progress
// call stops it well before its end.
std::vector<LongRun> LongRuns()
{
    return {
        {"batch", 100'000'000, [](const RunControl& control) { EvaluateBroadcast(100'000'000, control); }},
        {"uncertainty", kMaxUncertaintySamples,
         [](const RunControl& control) { RunUncertainty(Uncertainty(kMaxUncertaintySamples), control); }},
        {"map", 10'000 * 10'000,
         [](const RunControl& control) {
             // Two axes of 10,000 points each, the second logarithmic from 1 to 1e4, give the 100
             // million units listed above.
             const MapRequest request{{MapAxis{kN, 10.0, 120.0, 10'000, SweepSpacing::Even},
                                       MapAxis{kPR, 1.0, 1e4, 10'000, SweepSpacing::Logarithmic}},
                                      kDefaultParameters};
             // Chunks are dropped: only the run's progress and cancellation are under test.
             RunMap(request, control, [](const MapChunk&) {});
         }},
        {"sweep", kMaxSweepSteps,
         [](const RunControl& control) {
             // The sweep request leaves its spacing out and drops every point.
             RunSweep({kN, 10.0, 120.0, kMaxSweepSteps, kDefaultParameters}, [](const SweepPoint&) {}, control);
         }},
    };
}

// A token cancelled in advance must make every run, on one or two threads, throw RunCancelled;
// progress may or may not be reported, but never with any units done.
TEST(RunControl, ACancelledTokenStopsEveryRunBeforeItWorks)
{
    for (const LongRun& run : LongRuns()) {
        for (const unsigned threads : {1U, 2U}) {
            CancelToken token;
            token.Cancel();
            std::vector<RunProgress> reports;
            const RunControl control{threads, &token, [&reports](const RunProgress& p) { reports.push_back(p); }};
            EXPECT_THROW(run.run(control), RunCancelled) << run.name << " on " << threads;
            for (const RunProgress& report : reports) {
                EXPECT_EQ(report.done, 0U) << run.name;
            }
        }
    }
}

// Cancelling inside the first progress call must stop the run short of its total, and with two
// threads the callback must still be called only on the calling thread.
TEST(RunControl, ACancellationFromTheProgressCallbackStopsEveryRunWhileItWorks)
{
    for (const LongRun& run : LongRuns()) {
        for (const unsigned threads : {1U, 2U}) {
            CancelToken token;
            std::vector<RunProgress> reports;
            const auto caller = std::this_thread::get_id();
            bool onCaller = true;
            const RunControl control{threads, &token, [&](const RunProgress& progress) {
                                         reports.push_back(progress);
                                         // Latches false as soon as one call comes from another
                                         // thread.
                                         onCaller = onCaller && std::this_thread::get_id() == caller;
                                         token.Cancel();
                                     }};
            EXPECT_THROW(run.run(control), RunCancelled) << run.name << " on " << threads;
            ASSERT_FALSE(reports.empty()) << run.name;
            // The last report still carries the full total while its done count stays below it.
            EXPECT_EQ(reports.back().total, run.units) << run.name;
            EXPECT_LT(reports.back().done, run.units) << run.name;
            EXPECT_TRUE(onCaller) << run.name;
        }
    }
}

TEST(RunControl, ProgressGrowsOnTheCallingThreadAndEndsAtTheTotal)
{
    // Without a token nothing cancels, so each thread count runs all million sets to the end.
    for (const unsigned threads : {1U, 2U, 3U}) {
        const std::size_t sets = 1'000'000;
        std::vector<RunProgress> reports;
        const auto caller = std::this_thread::get_id();
        bool onCaller = true;
        EvaluateBroadcast(sets, RunControl{threads, nullptr, [&](const RunProgress& progress) {
                                               reports.push_back(progress);
                                               onCaller = onCaller && std::this_thread::get_id() == caller;
                                           }});
        ASSERT_FALSE(reports.empty());
        // Counts may repeat but never fall back.
        for (std::size_t k = 1; k < reports.size(); ++k) {
            EXPECT_GE(reports[k].done, reports[k - 1].done);
        }
        for (const RunProgress& report : reports) {
            EXPECT_EQ(report.total, sets);
        }
        EXPECT_EQ(reports.back().done, sets) << threads;
        EXPECT_TRUE(onCaller);
    }
}

TEST(RunControl, AnExceptionOfTheProgressCallbackEndsTheRun)
{
    // Every progress call throws, so the run must end at the first one rather than finish 100
    // million sets.
    const RunControl control{2, nullptr, [](const RunProgress&) { throw std::runtime_error("interrupted"); }};
    try {
        EvaluateBroadcast(100'000'000, control);
        FAIL() << "the run went on";
    } catch (const std::runtime_error& error) {
        // The exception reaching the caller carries the callback's own message.
        EXPECT_STREQ(error.what(), "interrupted");
    }
}

TEST(ForEachPiece, CoversEveryUnitOnceInStepsOnAnyThreadCount)
{
    for (const unsigned threads : {1U, 2U, 5U}) {
        // One unit, three minimum pieces plus 7, and eleven steps plus 3 leave uneven remainders
        // for the split.
        for (const std::size_t count : {std::size_t{1}, kMinUnitsPerPiece * 3 + 7, kUnitsPerStep * 11 + 3}) {
            std::vector<int> seen(count + 10);
            RunSteering steering(RunControl{threads, nullptr, {}}, count);
            // The pieces start at unit 10, so seen has 10 slots before them that must stay
            // untouched and count slots that must each be hit once.
            ForEachPiece(steering, 10, count, [&seen](std::size_t begin, std::size_t end) {
                EXPECT_LE(end - begin, kUnitsPerStep);
                for (std::size_t k = begin; k < end; ++k) {
                    ++seen[k];
                }
            });
            for (std::size_t k = 0; k < seen.size(); ++k) {
                EXPECT_EQ(seen[k], k < 10 ? 0 : 1) << k << " of " << count << " on " << threads;
            }
        }
    }
}

} // namespace
} // namespace feedzone
