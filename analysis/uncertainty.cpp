#include "analysis/uncertainty.h"

#include "model/parameter_table.h"

#include <algorithm>
#include <array>

namespace feedzone {

namespace {

std::vector<std::uint64_t> DimensionKeys(const std::vector<VariedParameter>& varied)
{
    std::vector<std::uint64_t> keys;
    keys.reserve(varied.size());
    for (const VariedParameter& parameter : varied) {
        keys.push_back(parameter.parameter);
    }
    return keys;
}

// Draws into values: count values per varied parameter, column after column.
void Draw(const UncertaintyRequest& request, const std::vector<VariedParameter>& varied,
          const std::vector<ParameterDraw>& draws, std::size_t first, std::size_t count, std::vector<double>& values)
{
    values.resize(varied.size() * count);
    const std::vector<std::uint64_t> keys = DimensionKeys(varied);
    DrawUnits(request.sequence, request.seed, keys, first, count, values);
    for (std::size_t d = 0; d < varied.size(); ++d) {
        for (std::size_t k = 0; k < count; ++k) {
            double& value = values[d * count + k];
            value = draws[d](value);
        }
    }
}

std::vector<ParameterDraw> DrawsOf(const std::vector<VariedParameter>& varied)
{
    std::vector<ParameterDraw> draws;
    draws.reserve(varied.size());
    for (const VariedParameter& parameter : varied) {
        draws.emplace_back(parameter.distribution, parameter.parameter);
    }
    return draws;
}

} // namespace

std::optional<UncertaintyFault> CheckUncertaintyRequest(const UncertaintyRequest& request)
{
    if (request.vary.empty()) {
        return UncertaintyFault{UncertaintyRequestFault::NothingVaried};
    }
    if (request.samples < kMinUncertaintySamples || request.samples > kMaxUncertaintySamples) {
        return UncertaintyFault{UncertaintyRequestFault::SamplesOutOfRange};
    }
    std::array<bool, kParameterCount> seen{};
    for (const VariedParameter& varied : request.vary) {
        if (seen[varied.parameter]) {
            return UncertaintyFault{UncertaintyRequestFault::VariedTwice, varied.parameter};
        }
        seen[varied.parameter] = true;
    }
    for (std::size_t place = 0; place < request.vary.size(); ++place) {
        const VariedParameter& varied = request.vary[place];
        if (const auto fault = CheckDistribution(varied.distribution, varied.parameter)) {
            return UncertaintyFault{UncertaintyRequestFault::Distribution, varied.parameter, place, *fault};
        }
    }
    return std::nullopt;
}

SampleFate FateOf(ModelEndingKind ending, std::uint8_t rangeCode)
{
    switch (ending) {
    case ModelEndingKind::Fault:
        return SampleFate::Faulted;
    case ModelEndingKind::Case1Negative:
        return SampleFate::Rejected;
    case ModelEndingKind::Ok:
        break;
    }
    return rangeCode == 0 ? SampleFate::Completed : SampleFate::Invalid;
}

std::vector<VariedParameter> VariedInTableOrder(const UncertaintyRequest& request)
{
    std::vector<VariedParameter> varied = request.vary;
    std::sort(varied.begin(), varied.end(),
              [](const VariedParameter& a, const VariedParameter& b) { return a.parameter < b.parameter; });
    return varied;
}

std::vector<double> DrawSamples(const UncertaintyRequest& request, std::size_t first, std::size_t count)
{
    const std::vector<VariedParameter> varied = VariedInTableOrder(request);
    std::vector<double> values;
    Draw(request, varied, DrawsOf(varied), first, count, values);
    return values;
}

UncertaintyResult RunUncertainty(const UncertaintyRequest& request, unsigned threads,
                                 const std::function<void(const UncertaintyChunk&)>& visit)
{
    const std::vector<VariedParameter> varied = VariedInTableOrder(request);
    const std::vector<ParameterDraw> draws = DrawsOf(varied);
    const std::size_t chunkSamples = std::min(request.samples, kUncertaintyChunkSamples);

    std::vector<double> values;
    std::vector<double> Q(chunkSamples * kBatchCases);
    std::vector<std::uint8_t> endingKind(chunkSamples);
    std::vector<std::uint8_t> endingFault(chunkSamples);
    std::vector<std::uint8_t> endingStage(chunkSamples);
    std::vector<std::uint8_t> validity(chunkSamples);
    std::vector<SampleFate> fate(chunkSamples);
    const BatchOutput output{Q.data(), nullptr, nullptr, endingKind.data(), endingFault.data(), endingStage.data(),
                             nullptr, validity.data()};

    BatchInput input;
    for (std::size_t p = 0; p < kParameterCount; ++p) {
        input.parameters[p] = {&(request.base.*kParameters[p].field), 0};
    }

    UncertaintyResult result;
    result.samples = request.samples;
    for (std::size_t first = 0; first < request.samples; first += chunkSamples) {
        const std::size_t count = std::min(chunkSamples, request.samples - first);
        Draw(request, varied, draws, first, count, values);
        UncertaintyChunk chunk{first, count, {}, {Q.data(), count * kBatchCases},
                               {endingKind.data(), count}, {endingFault.data(), count},
                               {endingStage.data(), count}, {validity.data(), count}, {fate.data(), count}};
        for (std::size_t d = 0; d < varied.size(); ++d) {
            input.parameters[varied[d].parameter] = {values.data() + d * count, 1};
            chunk.drawn.emplace_back(values.data() + d * count, count);
        }
        input.count = count;
        EvaluateBatch(input, output, threads);
        for (std::size_t k = 0; k < count; ++k) {
            fate[k] = FateOf(static_cast<ModelEndingKind>(endingKind[k]), validity[k]);
            switch (fate[k]) {
            case SampleFate::Completed:
                ++result.completed;
                for (std::size_t c = 0; c < kBatchCases; ++c) {
                    result.completedQ[c].push_back(Q[k * kBatchCases + c]);
                }
                break;
            case SampleFate::Faulted:
                ++result.faulted;
                break;
            case SampleFate::Rejected:
                ++result.rejected;
                break;
            case SampleFate::Invalid:
                ++result.invalid;
                break;
            }
        }
        if (visit) {
            visit(chunk);
        }
    }
    for (std::size_t c = 0; c < kBatchCases; ++c) {
        result.cases[c] = Summarize(result.completedQ[c]);
    }
    return result;
}

} // namespace feedzone
