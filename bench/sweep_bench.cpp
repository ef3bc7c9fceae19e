#include "model/parameter_table.h"
#include "analysis/sweep.h"
#include "output/sweep_csv.h"
#include "model/parameter_table.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPoints = 1'000'000;

feedzone::SweepRequest Request(std::string_view parameter, double from, double to)
{
    const auto index = feedzone::FindParameter(parameter);
    if (!index) {
        throw std::logic_error("unknown parameter");
    }
    return {*index, from, to, kPoints, feedzone::kDefaultParameters};
}

// A million points of screw speed, every run ok, computed and written as CSV in memory.
void BM_Sweep(benchmark::State& state)
{
    const feedzone::SweepRequest request = Request("N", 10.0, 120.0);
    for (auto _ : state) {
        const std::vector<feedzone::SweepPoint> points = feedzone::ComputeSweep(request);
        std::string csv;
        feedzone::AppendSweepCsv(csv, request.parameter, points, std::nullopt);
        benchmark::DoNotOptimize(csv.data());
        state.counters["csv_bytes"] = static_cast<double>(csv.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(kPoints));
}
BENCHMARK(BM_Sweep)->Unit(benchmark::kMillisecond);

// The points of BM_Sweep as the sweep command writes them: each record as soon as
// its point is computed, handed on in pieces of 1 MiB, so memory stays small.
void BM_SweepStreamed(benchmark::State& state)
{
    constexpr std::size_t kChunkBytes = 1 << 20;
    const feedzone::SweepRequest request = Request("N", 10.0, 120.0);
    for (auto _ : state) {
        std::string chunk;
        feedzone::SweepCsvWriter writer(chunk, request.parameter, std::nullopt);
        feedzone::RunSweep(request, [&](const feedzone::SweepPoint& point) {
            writer.Append(point);
            if (chunk.size() >= kChunkBytes) {
                benchmark::DoNotOptimize(chunk.data());
                chunk.clear();
            }
        });
        benchmark::DoNotOptimize(chunk.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(kPoints));
}
BENCHMARK(BM_SweepStreamed)->Unit(benchmark::kMillisecond);

// The CSV text alone for the points of BM_Sweep.
void BM_SweepCsv(benchmark::State& state)
{
    const feedzone::SweepRequest request = Request("N", 10.0, 120.0);
    const std::vector<feedzone::SweepPoint> points = feedzone::ComputeSweep(request);
    for (auto _ : state) {
        std::string csv;
        feedzone::AppendSweepCsv(csv, request.parameter, points, std::nullopt);
        benchmark::DoNotOptimize(csv.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(kPoints));
}
BENCHMARK(BM_SweepCsv)->Unit(benchmark::kMillisecond);

// L/D across the fault and the rejection: a fifth of the points fault in Case 1.
void BM_SweepThroughFaults(benchmark::State& state)
{
    const feedzone::SweepRequest request = Request("LD", 0.6, 1.2);
    for (auto _ : state) {
        const std::vector<feedzone::SweepPoint> points = feedzone::ComputeSweep(request);
        std::string csv;
        feedzone::AppendSweepCsv(csv, request.parameter, points, std::nullopt);
        benchmark::DoNotOptimize(csv.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(kPoints));
}
BENCHMARK(BM_SweepThroughFaults)->Unit(benchmark::kMillisecond);

} // namespace
