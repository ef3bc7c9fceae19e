// A million parameter sets through the batch evaluation, on one thread and on
// two, one item a set, beside their floor: the same sets, already whole, through
// EvaluateParameterSet one after another with nothing gathered and nothing
// written. BM_Model (model_bench.cpp) gives one set's cost in the same run.
#include "analysis/batch_evaluation.h"
#include "model/parameter_table.h"
#include "run/evaluation.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using feedzone::kParameterCount;
using feedzone::kParameters;
using feedzone::OperatingParameters;

constexpr std::size_t kSets = 1'000'000;

// The defaults with the screw speed stepped from 10 to 120 rpm. N enters only
// the speed n and the output, so every set takes BM_Model's steps and ends ok.
OperatingParameters Set(std::size_t i)
{
    OperatingParameters params = feedzone::kDefaultParameters;
    params.ScrewSpeed = 10.0 + 110.0 * static_cast<double>(i) / static_cast<double>(kSets - 1);
    return params;
}

// The sets as ten columns, each an array of its own, and room for every result.
class BatchArrays {
public:
    BatchArrays()
        : m_Q(kSets * feedzone::kBatchCases), m_phi(kSets * feedzone::kBatchCases),
          m_caseStatus(kSets * feedzone::kBatchCases), m_endingKind(kSets), m_endingFault(kSets),
          m_endingStage(kSets), m_endingSite(kSets)
    {
        for (std::size_t p = 0; p < kParameterCount; ++p) {
            m_columns[p].resize(kSets);
            for (std::size_t i = 0; i < kSets; ++i) {
                m_columns[p][i] = Set(i).*kParameters[p].field;
            }
        }
    }

    feedzone::BatchInput Input() const
    {
        feedzone::BatchInput input;
        for (std::size_t p = 0; p < kParameterCount; ++p) {
            input.parameters[p] = {m_columns[p].data(), 1};
        }
        input.count = kSets;
        return input;
    }

    feedzone::BatchOutput Output()
    {
        return {m_Q.data(),          m_phi.data(),         m_caseStatus.data(), m_endingKind.data(),
                m_endingFault.data(), m_endingStage.data(), m_endingSite.data()};
    }

private:
    std::array<std::vector<double>, kParameterCount> m_columns;
    std::vector<double> m_Q;
    std::vector<double> m_phi;
    std::vector<std::uint8_t> m_caseStatus;
    std::vector<std::uint8_t> m_endingKind;
    std::vector<std::uint8_t> m_endingFault;
    std::vector<std::uint8_t> m_endingStage;
    std::vector<std::uint8_t> m_endingSite;
};

void BM_EvaluateBatch(benchmark::State& state)
{
    const auto threads = static_cast<unsigned>(state.range(0));
    BatchArrays arrays;
    const feedzone::BatchInput input = arrays.Input();
    const feedzone::BatchOutput output = arrays.Output();
    for (auto _ : state) {
        feedzone::EvaluateBatch(input, output, feedzone::WithThreads(threads));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(kSets));
}
BENCHMARK(BM_EvaluateBatch)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EvaluateBatchFloor(benchmark::State& state)
{
    std::vector<OperatingParameters> sets(kSets);
    for (std::size_t i = 0; i < kSets; ++i) {
        sets[i] = Set(i);
    }
    for (auto _ : state) {
        for (const OperatingParameters& params : sets) {
            benchmark::DoNotOptimize(feedzone::EvaluateParameterSet(params));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(kSets));
}
BENCHMARK(BM_EvaluateBatchFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
