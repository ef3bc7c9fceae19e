// The sensitivity of the default set, beside its floor: the same 41 plain
// evaluations of the model (the base, the two points of each difference and the
// two sides of each change) with the check of the physical range at the base and
// at the 20 sides; and the JSON the command, the module and the page hand out.
#include "analysis/physical_range.h"
#include "analysis/sensitivity.h"
#include "output/sensitivity_json.h"
#include "model/parameter_table.h"
#include "run/evaluation.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Sensitivity(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(feedzone::ComputeSensitivity(feedzone::kDefaultParameters, 0.1));
    }
}
BENCHMARK(BM_Sensitivity)->Unit(benchmark::kMicrosecond);

void BM_SensitivityFloor(benchmark::State& state)
{
    constexpr std::size_t kPointsPerParameter = 4; // two for the difference, two sides
    constexpr std::size_t kCheckedPerParameter = 2;
    const double steps[kPointsPerParameter] = {1.0 - 6e-6, 1.0 + 6e-6, 0.9, 1.1};
    std::size_t evaluations = 0;
    for (auto _ : state) {
        feedzone::OperatingParameters params = feedzone::kDefaultParameters;
        const feedzone::Evaluation base = feedzone::EvaluateParameterSet(params);
        benchmark::DoNotOptimize(feedzone::FirstRangeViolation(params, base));
        evaluations = 1;
        for (const feedzone::ParameterDescription& parameter : feedzone::kParameters) {
            const double value = params.*parameter.field;
            for (std::size_t i = 0; i < kPointsPerParameter; ++i) {
                params.*parameter.field = value * steps[i];
                const feedzone::Evaluation evaluation = feedzone::EvaluateParameterSet(params);
                if (i >= kPointsPerParameter - kCheckedPerParameter) {
                    benchmark::DoNotOptimize(feedzone::FirstRangeViolation(params, evaluation));
                }
                benchmark::DoNotOptimize(evaluation);
                ++evaluations;
            }
            params.*parameter.field = value;
        }
    }
    state.counters["evaluations"] = static_cast<double>(evaluations);
}
BENCHMARK(BM_SensitivityFloor)->Unit(benchmark::kMicrosecond);

void BM_SensitivityJson(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            feedzone::SensitivityJson(feedzone::ComputeSensitivity(feedzone::kDefaultParameters, 0.1), 0));
    }
}
BENCHMARK(BM_SensitivityJson)->Unit(benchmark::kMicrosecond);

} // namespace
