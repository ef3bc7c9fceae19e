/*
 * Runs an uncertainty study: each varied parameter is drawn from its distribution through
 * DrawUnits, with the sequence and seed of the request, and the base supplies the rest. Samples go
 * through the batch evaluation a chunk at a time, each chunk split into pieces over the control's
 * threads. Each set is then classified and counted, the outputs of completed sets are collected
 * per case and summarized at the end, and visit sees each chunk as it finishes. DrawSamples and
 * RunUncertainty both order the varied parameters by table index and draw through Draw.
 */
#include "analysis/uncertainty.h"

#include "analysis/parallel_pieces.h"
#include "model/parameter_table.h"

#include <algorithm>
#include <array>

namespace feedzone {

namespace {

// One key per varied parameter, its parameter index, in the order of varied.
std::vector<std::uint64_t> DimensionKeys(const std::vector<VariedParameter>& varied)
{
    std::vector<std::uint64_t> keys;
    keys.reserve(varied.size());
    for (const VariedParameter& parameter : varied) {
        keys.push_back(parameter.parameter);
    }
    return keys;
}

// Draws samples first to first + count - 1 into columns of the given stride,
// one per varied parameter: column d starts at values + d * stride.
void Draw(const UncertaintyRequest& request, const std::vector<VariedParameter>& varied,
          const std::vector<ParameterDraw>& draws, std::size_t first, std::size_t count, double* values,
          std::size_t stride)
{
    // Units come dimension-major: d's count units start at d * count. With 2 parameters, count 3
    // and stride 5, units[4] (d 1, k 1) becomes values[6].
    std::vector<double> units(varied.size() * count);
    DrawUnits(request.sequence, request.seed, DimensionKeys(varied), first, count, units);
    for (std::size_t d = 0; d < varied.size(); ++d) {
        for (std::size_t k = 0; k < count; ++k) {
            values[d * stride + k] = draws[d](units[d * count + k]);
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

// Checks run in a fixed order and the first fault is returned. Duplicates are found before any
// distribution is checked, so a parameter given twice reports VariedTwice. The place reported is
// the position in request.vary as given.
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

// Sorts by parameter index, so vary given as {3, 1} yields {1, 3}. The column each parameter draws
// into then does not depend on the order the request lists them.
std::vector<VariedParameter> VariedInTableOrder(const UncertaintyRequest& request)
{
    std::vector<VariedParameter> varied;
    for (std::size_t parameter = 0; parameter < kParameterCount; ++parameter) {
        for (const VariedParameter& given : request.vary) {
            if (given.parameter == parameter) {
                varied.push_back(given);
            }
        }
    }
    return varied;
}

// The result holds varied.size() columns of count values, column d starting at d * count.
std::vector<double> DrawSamples(const UncertaintyRequest& request, std::size_t first, std::size_t count)
{
    const std::vector<VariedParameter> varied = VariedInTableOrder(request);
    std::vector<double> values(varied.size() * count);
    Draw(request, varied, DrawsOf(varied), first, count, values.data(), count);
    return values;
}

UncertaintyResult RunUncertainty(const UncertaintyRequest& request, const RunControl& control,
                                 const std::function<void(const UncertaintyChunk&)>& visit)
{
    RunSteering steering(control, request.samples);
    const std::vector<VariedParameter> varied = VariedInTableOrder(request);
    const std::vector<ParameterDraw> draws = DrawsOf(varied);
    // Capped by samples, so a small study allocates only what it uses.
    const std::size_t chunkSamples = std::min(request.samples, kUncertaintyChunkSamples);

    // One column per varied parameter, each chunkSamples long, so a piece fills its slice at
    // offset begin in every column.
    std::vector<double> values(varied.size() * chunkSamples);
    std::vector<double> Q(chunkSamples * kBatchCases);
    std::vector<std::uint8_t> endingKind(chunkSamples);
    std::vector<std::uint8_t> endingFault(chunkSamples);
    std::vector<std::uint8_t> endingStage(chunkSamples);
    std::vector<std::uint8_t> validity(chunkSamples);
    std::vector<SetClass> fate(chunkSamples);

    // Stride 0 makes every set read the base value. Each piece replaces the varied parameters with
    // stride 1 into its own slice of values.
    BatchInput fixed;
    for (std::size_t p = 0; p < kParameterCount; ++p) {
        fixed.parameters[p] = {&(request.base.*kParameters[p].field), 0};
    }

    UncertaintyResult result;
    result.samples = request.samples;
    for (std::size_t first = 0; first < request.samples; first += chunkSamples) {
        const std::size_t count = std::min(chunkSamples, request.samples - first);
        // The chunk in contiguous pieces, each drawn and evaluated on a thread of its own.
        ForEachPiece(steering, 0, count, [&](std::size_t begin, std::size_t end) {
            // A piece draws sample indices first + begin onward into its own slices, so pieces
            // never write the same element.
            Draw(request, varied, draws, first + begin, end - begin, values.data() + begin, chunkSamples);
            // Each piece works on its own copy, so threads never modify a shared input.
            BatchInput input = fixed;
            for (std::size_t d = 0; d < varied.size(); ++d) {
                input.parameters[varied[d].parameter] = {values.data() + d * chunkSamples + begin, 1};
            }
            input.count = end - begin;
            // Every output is offset to the piece's first set. Q holds kBatchCases values per set.
            const BatchOutput output{Q.data() + begin * kBatchCases, nullptr, nullptr,
                                     endingKind.data() + begin,     endingFault.data() + begin,
                                     endingStage.data() + begin,    nullptr,
                                     validity.data() + begin};
            EvaluateBatchSets(input, output, 0, input.count);
        });
        // The spans view buffers the next chunk overwrites, so they stay valid only during visit.
        // fate is filled by the loop below before visit is called.
        UncertaintyChunk chunk{first, count, {}, {Q.data(), count * kBatchCases},
                               {endingKind.data(), count}, {endingFault.data(), count},
                               {endingStage.data(), count}, {validity.data(), count}, {fate.data(), count}};
        for (std::size_t d = 0; d < varied.size(); ++d) {
            chunk.drawn.emplace_back(values.data() + d * chunkSamples, count);
        }
        for (std::size_t k = 0; k < count; ++k) {
            fate[k] = ClassOfSet(static_cast<ModelEndingKind>(endingKind[k]), validity[k]);
            switch (fate[k]) {
            case SetClass::Completed:
                ++result.completed;
                for (std::size_t c = 0; c < kBatchCases; ++c) {
                    result.completedQ[c].push_back(Q[k * kBatchCases + c]);
                }
                break;
            case SetClass::Faulted:
                ++result.faulted;
                break;
            case SetClass::Rejected:
                ++result.rejected;
                break;
            case SetClass::OutsideRange:
                // Sets outside the physical range are counted as invalid.
                ++result.invalid;
                break;
            }
        }
        if (visit) {
            visit(chunk);
        }
    }
    // The summaries cover only the completed sets, gathered over every chunk.
    for (std::size_t c = 0; c < kBatchCases; ++c) {
        result.cases[c] = Summarize(result.completedQ[c]);
    }
    steering.Finish();
    return result;
}

} // namespace feedzone
