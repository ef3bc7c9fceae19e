// An uncertainty run: some parameters drawn from distributions, the others
// held, N samples through the model, and what comes out: how many samples
// complete inside the physical range, fault, are rejected (Case 1 negative) or
// complete outside the range, and per case the mean, standard deviation and
// percentiles of the output over the samples that complete inside the range.
// Sample i draws the same values on every machine, thread count and front end.
#pragma once

#include "analysis/batch_evaluation.h"
#include "analysis/distributions.h"
#include "analysis/run_control.h"
#include "analysis/sample_statistics.h"
#include "analysis/set_class.h"
#include "analysis/unit_draws.h"
#include "model/operating_parameters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace feedzone {

inline constexpr std::size_t kDefaultUncertaintySamples = 10'000;
inline constexpr std::size_t kMinUncertaintySamples = 1;
// The statistics keep the outputs of every completed sample: 32 bytes each,
// 320 MB at the most.
inline constexpr std::size_t kMaxUncertaintySamples = 10'000'000;
inline constexpr std::uint64_t kDefaultUncertaintySeed = 1;

struct VariedParameter {
    std::size_t parameter = 0; // index into kParameters
    Distribution distribution;

    friend bool operator==(const VariedParameter&, const VariedParameter&) = default;
};

struct UncertaintyRequest {
    std::vector<VariedParameter> vary; // any order; the run takes them in table order
    std::size_t samples = kDefaultUncertaintySamples;
    std::uint64_t seed = kDefaultUncertaintySeed;
    UnitSequence sequence = UnitSequence::Random;
    OperatingParameters base; // the values of the parameters not varied
};

// Why a request cannot run, the first that applies: no parameter varied, a
// count of samples outside kMinUncertaintySamples to kMaxUncertaintySamples,
// a parameter varied twice, a distribution that cannot be drawn for its
// parameter (CheckDistribution).
enum class UncertaintyRequestFault { NothingVaried, SamplesOutOfRange, VariedTwice, Distribution };

struct UncertaintyFault {
    UncertaintyRequestFault fault = UncertaintyRequestFault::NothingVaried;
    std::size_t parameter = 0; // for VariedTwice and Distribution
    std::size_t place = 0;     // for Distribution: the index into the request's vary
    DistributionFault distribution = DistributionFault::NotFinite; // for Distribution
};

std::optional<UncertaintyFault> CheckUncertaintyRequest(const UncertaintyRequest& request);

// The varied parameters of a request, in the order of kParameters.
std::vector<VariedParameter> VariedInTableOrder(const UncertaintyRequest& request);

// Samples first to first + count - 1, as they come out of the model; the
// arrays hold count entries (kBatchCases per sample for Q, case 1 first), the
// drawn values one column per varied parameter in table order.
struct UncertaintyChunk {
    std::size_t first = 0;
    std::size_t count = 0;
    std::vector<std::span<const double>> drawn;
    std::span<const double> Q;
    std::span<const std::uint8_t> endingKind;  // ModelEndingKind
    std::span<const std::uint8_t> endingFault; // BatchStatus
    std::span<const std::uint8_t> endingStage;
    std::span<const std::uint8_t> validity;    // RangeCode
    std::span<const SetClass> fate;
};

struct UncertaintyResult {
    std::size_t samples = 0;
    std::size_t completed = 0;
    std::size_t faulted = 0;
    std::size_t rejected = 0;
    std::size_t invalid = 0;
    std::array<SampleSummary, kBatchCases> cases{};
    // Per case the outputs of the completed samples (reordered by the percentiles).
    std::array<std::vector<double>, kBatchCases> completedQ;
};

// The samples are computed this many at a time: the memory a run needs beyond
// the statistics' outputs.
inline constexpr std::size_t kUncertaintyChunkSamples = 1 << 16;

// Runs a request that passes CheckUncertaintyRequest: draws and evaluates each
// chunk of samples in contiguous pieces over the control's threads (as
// ForEachPiece splits work), hands the chunk to visit in the order of the
// samples, and summarizes the completed samples once all are in. An exception
// of visit ends the run; so does the control's token (RunCancelled), with the
// chunks before handed to visit.
UncertaintyResult RunUncertainty(const UncertaintyRequest& request, const RunControl& control,
                                 const std::function<void(const UncertaintyChunk&)>& visit = {});

// The values of the varied parameters for samples first to first + count - 1,
// column after column in table order (count values each), as RunUncertainty draws them.
std::vector<double> DrawSamples(const UncertaintyRequest& request, std::size_t first, std::size_t count);

} // namespace feedzone
