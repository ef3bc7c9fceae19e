#include "model/channel_geometry.h"
#include "model/conveying.h"
#include "model/operating_parameters.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

feedzone::OperatingParameters DefaultParameters()
{
    const auto params = feedzone::ReadOperatingParameters(feedzone::DefaultParameterTexts(), '.');
    if (!params) {
        throw std::logic_error("default parameter texts do not read");
    }
    return *params;
}

// The model part of one run: the channel geometry and the four cases.
void BM_Model(benchmark::State& state)
{
    const feedzone::OperatingParameters params = DefaultParameters();
    for (auto _ : state) {
        benchmark::DoNotOptimize(params);
        const feedzone::ChannelGeometry geometry = feedzone::ComputeChannelGeometry(params);
        for (const feedzone::ConveyingCase conveyingCase : feedzone::kConveyingCases) {
            const feedzone::CaseTerms terms = feedzone::ComputeCaseTerms(conveyingCase, params, geometry);
            benchmark::DoNotOptimize(feedzone::ComputeThroughput(terms, params, geometry));
        }
    }
}
BENCHMARK(BM_Model);

} // namespace
