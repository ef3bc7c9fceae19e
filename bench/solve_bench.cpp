// A solve of the screw speed for 150 kg/h at bulk density 0.55 over [1, 500],
// beside its floor: as many plain evaluations of the parameter set as the solve
// makes in its scan, its refinement and the comparison of the refined ends, with
// the check of the physical range at each point of the scan and at the ends.
#include "analysis/physical_range.h"
#include "analysis/solve.h"
#include "output/result_columns.h"
#include "model/parameter_table.h"
#include "model/parameter_table.h"
#include "run/evaluation.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <variant>

namespace {

feedzone::SolveRequest ScrewSpeedFor150KilogramsPerHour()
{
    const auto parameter = feedzone::FindParameter("N");
    if (!parameter) {
        throw std::logic_error("unknown parameter");
    }
    return {*parameter, 1.0, 500.0, 0, 150.0 / feedzone::MassOutput(1.0, 0.55), feedzone::kDefaultParameters};
}

void BM_Solve(benchmark::State& state)
{
    const feedzone::SolveRequest request = ScrewSpeedFor150KilogramsPerHour();
    for (auto _ : state) {
        benchmark::DoNotOptimize(feedzone::Solve(request));
    }
}
BENCHMARK(BM_Solve)->Unit(benchmark::kMicrosecond);

void BM_SolveFloor(benchmark::State& state)
{
    const feedzone::SolveRequest request = ScrewSpeedFor150KilogramsPerHour();
    const auto solution = std::get<feedzone::Solution>(feedzone::Solve(request));
    constexpr std::size_t kRefinedEnds = 2;
    const std::size_t checked = solution.scanEvaluations + kRefinedEnds;
    const std::size_t evaluations = checked + solution.iterations;
    feedzone::OperatingParameters params = request.base;
    for (auto _ : state) {
        for (std::size_t i = 0; i < evaluations; ++i) {
            params.ScrewSpeed = 1.0 + static_cast<double>(i);
            const feedzone::Evaluation evaluation = feedzone::EvaluateParameterSet(params);
            if (i < checked) {
                benchmark::DoNotOptimize(feedzone::FirstRangeViolation(params, evaluation));
            }
            benchmark::DoNotOptimize(evaluation);
        }
    }
    state.counters["evaluations"] = static_cast<double>(evaluations);
}
BENCHMARK(BM_SolveFloor)->Unit(benchmark::kMicrosecond);

} // namespace
