// One parameter set through the model as a run takes it: the channel geometry,
// the four cases each with its result or fault, and the ending the run's rules
// give them. Window run, sweep, batch, benchmarks and fuzzing all evaluate here.
#pragma once

#include "model/channel_geometry.h"
#include "model/conveying.h"
#include "model/operating_parameters.h"
#include "run/run_ending.h"

#include <optional>

namespace feedzone {

struct Evaluation {
    std::optional<ChannelGeometry> geometry; // nothing when the geometry faulted
    CaseOutcomes cases; // every case computed on its own; all faulted when the geometry did
    ModelEnding ending;
};

// The run stops at the first fault, in the geometry or in a case, or after Case 1
// when its output is negative (zero passes).
Evaluation EvaluateParameterSet(const OperatingParameters& params);

} // namespace feedzone
