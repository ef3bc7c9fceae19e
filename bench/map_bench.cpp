// A 1000 x 1000 operating map of screw speed by circumferential barrel friction,
// on one thread and on two, beside its floor in the same run: the same million
// sets, already laid out as whole columns, through EvaluateBatch on as many
// threads. BM_MapCsv adds what the map command does with every point: its CSV
// record, handed on in pieces of 1 MiB.
#include "analysis/batch_evaluation.h"
#include "analysis/operating_map.h"
#include "output/map_csv.h"
#include "model/parameter_table.h"
#include "model/parameter_table.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Each axis has kSide points, so the map and the floor both hold a million sets.
constexpr std::size_t kSide = 1000;
constexpr std::size_t kSets = kSide * kSide;

// Looks a parameter up by its short name; an unknown name throws instead of mapping a wrong
// column.
std::size_t Parameter(std::string_view name)
{
    const auto index = feedzone::FindParameter(name);
    if (!index) {
        throw std::logic_error("unknown parameter");
    }
    return *index;
}

feedzone::MapRequest Request()
{
    // Axis 0 steps the screw speed N from 10 to 120 and axis 1 the friction fbc from 0.3 to 1.0,
    // each over kSide values. Every other parameter keeps its default.
    return {{feedzone::MapAxis{Parameter("N"), 10.0, 120.0, kSide}, feedzone::MapAxis{Parameter("fbc"), 0.3, 1.0, kSide}},
            feedzone::kDefaultParameters};
}

void BM_Map(benchmark::State& state)
{
    const auto threads = static_cast<unsigned>(state.range(0));
    const feedzone::MapRequest request = Request();
    for (auto _ : state) {
        double sum = 0.0;
        // The visitor reads one Output value per chunk, at the chunk's last set, into sum.
        // DoNotOptimize then keeps sum alive so the run cannot be dropped.
        feedzone::RunMap(request, feedzone::WithThreads(threads), [&sum](const feedzone::MapChunk& chunk) {
            sum += chunk.QuantityAt(chunk.Sets() - 1, 0, feedzone::MapQuantity::Output, 0.0);
        });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(kSets));
}
BENCHMARK(BM_Map)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MapCsv(benchmark::State& state)
{
    // The CSV text is handed on and cleared whenever it reaches 1 MiB, so the string stays near
    // that size instead of holding the whole map.
    constexpr std::size_t kChunkBytes = 1 << 20;
    const feedzone::MapRequest request = Request();
    for (auto _ : state) {
        std::string text;
        std::size_t bytes = 0;
        feedzone::MapCsvWriter writer(text, request, std::nullopt);
        // Fixed at two threads, unlike BM_Map, which takes its count from the argument.
        feedzone::RunMap(request, feedzone::WithThreads(2), [&](const feedzone::MapChunk& chunk) {
            writer.Append(chunk);
            if (text.size() >= kChunkBytes) {
                bytes += text.size();
                benchmark::DoNotOptimize(text.data());
                text.clear();
            }
        });
        // The bytes handed on plus the tail still in text: the CSV size of one whole map.
        state.counters["csv_bytes"] = static_cast<double>(bytes + text.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(kSets));
}
BENCHMARK(BM_MapCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the map's million sets as ten whole columns, one value per set,
// and room for every result, through EvaluateBatch.
void BM_MapFloor(benchmark::State& state)
{
    const auto threads = static_cast<unsigned>(state.range(0));
    const feedzone::MapRequest request = Request();
    std::array<std::vector<double>, feedzone::kParameterCount> columns;
    for (std::size_t p = 0; p < feedzone::kParameterCount; ++p) {
        // Every column starts filled with the base value; the two axis columns are then
        // overwritten below.
        columns[p].assign(kSets, request.base.*feedzone::kParameters[p].field);
    }
    const feedzone::SweepRequest rows = feedzone::AxisSweep(request, 0);
    const feedzone::SweepRequest inner = feedzone::AxisSweep(request, 1);
    for (std::size_t set = 0; set < kSets; ++set) {
        // Set index = row × kSide + inner: set 1'001 is row 1 and inner value 1, so the second
        // axis varies fastest.
        columns[rows.parameter][set] = feedzone::SweepValue(rows, set / kSide);
        columns[inner.parameter][set] = feedzone::SweepValue(inner, set % kSide);
    }
    feedzone::BatchInput input;
    for (std::size_t p = 0; p < feedzone::kParameterCount; ++p) {
        // Stride 1: one value per set, each column whole.
        input.parameters[p] = {columns[p].data(), 1};
    }
    input.count = kSets;
    std::vector<double> Q(kSets * feedzone::kBatchCases);
    std::vector<double> phi(kSets * feedzone::kBatchCases);
    std::vector<std::uint8_t> caseStatus(kSets * feedzone::kBatchCases);
    std::vector<std::uint8_t> kind(kSets);
    std::vector<std::uint8_t> fault(kSets);
    std::vector<std::uint8_t> stage(kSets);
    std::vector<std::uint8_t> site(kSets);
    std::vector<std::uint8_t> validity(kSets);
    const feedzone::BatchOutput output{Q.data(),     phi.data(),   caseStatus.data(), kind.data(),
                                       fault.data(), stage.data(), site.data(),       validity.data()};
    // ClobberMemory keeps the writes into the output arrays from being optimized away.
    for (auto _ : state) {
        feedzone::EvaluateBatch(input, output, feedzone::WithThreads(threads));
        benchmark::ClobberMemory();
    }
    // Items are parameter sets, kSets per iteration, so the rate compares directly with BM_Map.
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(kSets));
}
BENCHMARK(BM_MapFloor)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
