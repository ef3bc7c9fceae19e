// A parameter sweep: one of the ten parameters stepped evenly, or evenly in its
// logarithm, from one value to another with the others held, each point through
// the model.
#pragma once

#include "analysis/physical_range.h"
#include "analysis/run_control.h"
#include "model/operating_parameters.h"
#include "run/evaluation.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace feedzone {

inline constexpr std::size_t kMinSweepSteps = 2;
inline constexpr std::size_t kMaxSweepSteps = 10'000'000;

// Logarithmic steps multiply by the same factor; both ends must then be above zero.
enum class SweepSpacing { Even, Logarithmic };

struct SweepRequest {
    std::size_t parameter = 0; // index into kParameters
    double from = 0.0;
    double to = 0.0;
    std::size_t steps = kMinSweepSteps; // kMinSweepSteps or more; the first is from, the last is to
    OperatingParameters base;           // the values of the parameters not swept
    SweepSpacing spacing = SweepSpacing::Even;
};

struct SweepPoint {
    double value = 0.0;
    Evaluation outcome;
    OperatingParameters params; // the whole set, value in the swept field
    std::optional<RangeViolation> rangeViolation; // the first condition of the physical range broken, if any
};

// The i-th of the spaced values, exactly from at 0 and exactly to at steps - 1;
// values in between lie within a few units in the last place of the exact ones:
// from + (to - from) * i / (steps - 1), or from * (to / from)^(i / (steps - 1)).
double SweepValue(const SweepRequest& request, std::size_t i);

// Why RunSweep cannot take a request: a count of steps outside kMinSweepSteps
// to kMaxSweepSteps, equal ends, or a logarithmic spacing with an end at or
// below 0. The first that applies.
enum class SweepRequestFault { StepsOutOfRange, EqualEnds, LogarithmicEndNotPositive };

std::optional<SweepRequestFault> CheckSweepRequest(const SweepRequest& request);

// The points are evaluated this many at a time, through the batch evaluation.
inline constexpr std::size_t kSweepChunkPoints = std::size_t{1} << 16;

// Computes the points in order, chunk after chunk, each over the control's
// threads as EvaluateBatch splits its sets, and hands each point to visit on
// the calling thread in the order of the sweep. The results do not depend on
// the threads. The control's token ends the run with RunCancelled, the points
// before handed to visit. A point that completes inside the physical range
// comes without the channel geometry; every other one with its whole
// evaluation, as EvaluateParameterSet gives it.
void RunSweep(const SweepRequest& request, const std::function<void(const SweepPoint&)>& visit,
              const RunControl& control = {});

std::vector<SweepPoint> ComputeSweep(const SweepRequest& request, const RunControl& control = {});

} // namespace feedzone
