// An uncertainty run of a million samples with three parameters drawn (uniform,
// triangular and a normal truncated at 0), pseudo-random and from Sobol points,
// on one thread and on two, beside its floor: the same million sets, drawn
// beforehand, through EvaluateBatch on as many threads with only what the run
// keeps written. The difference is the drawing, the sorting into fates and the
// statistics.
#include "analysis/uncertainty.h"
#include "model/parameter_table.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using feedzone::kBatchCases;

constexpr std::size_t kSamples = 1'000'000;

feedzone::UncertaintyRequest Request(feedzone::UnitSequence sequence)
{
    feedzone::UncertaintyRequest request;
    request.base = feedzone::kDefaultParameters;
    request.samples = kSamples;
    request.sequence = sequence;
    request.vary = {{7, {feedzone::DistributionKind::Triangular, {0.2, 0.25, 0.3}}},
                    {8, {feedzone::DistributionKind::Uniform, {0.6, 0.9, 0.0}}},
                    {9, {feedzone::DistributionKind::Normal, {0.25, 0.05, 0.0}}}};
    return request;
}

void BM_Uncertainty(benchmark::State& state)
{
    const auto threads = static_cast<unsigned>(state.range(0));
    const feedzone::UncertaintyRequest request =
        Request(state.range(1) != 0 ? feedzone::UnitSequence::Sobol : feedzone::UnitSequence::Random);
    for (auto _ : state) {
        benchmark::DoNotOptimize(feedzone::RunUncertainty(request, feedzone::WithThreads(threads)));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(kSamples));
}
BENCHMARK(BM_Uncertainty)
    ->ArgNames({"threads", "sobol"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_UncertaintyFloor(benchmark::State& state)
{
    const auto threads = static_cast<unsigned>(state.range(0));
    const feedzone::UncertaintyRequest request = Request(feedzone::UnitSequence::Random);
    const std::vector<double> drawn = feedzone::DrawSamples(request, 0, kSamples);
    feedzone::BatchInput input;
    for (std::size_t p = 0; p < feedzone::kParameterCount; ++p) {
        input.parameters[p] = {&(request.base.*feedzone::kParameters[p].field), 0};
    }
    for (std::size_t d = 0; d < request.vary.size(); ++d) {
        input.parameters[request.vary[d].parameter] = {drawn.data() + d * kSamples, 1};
    }
    input.count = kSamples;
    std::vector<double> Q(kSamples * kBatchCases);
    std::vector<std::uint8_t> kind(kSamples);
    std::vector<std::uint8_t> fault(kSamples);
    std::vector<std::uint8_t> stage(kSamples);
    std::vector<std::uint8_t> validity(kSamples);
    const feedzone::BatchOutput output{Q.data(), nullptr, nullptr, kind.data(), fault.data(), stage.data(),
                                       nullptr, validity.data()};
    for (auto _ : state) {
        feedzone::EvaluateBatch(input, output, feedzone::WithThreads(threads));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(kSamples));
}
BENCHMARK(BM_UncertaintyFloor)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
