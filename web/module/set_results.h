// Parameter sets by the many: a Float64Array of sets, ten values each in the
// order of the parameter table, set after set, in; the batch evaluation's
// columns out as typed arrays (Q, phi, caseStatus: four per set; endingKind,
// endingFault, endingStage and, when asked for, validity: one per set). Without
// the validity the work per set is EvaluateParameterSet's, as in BM_EvaluateBatch.
#pragma once

#include <emscripten/val.h>

namespace feedzone::web {

emscripten::val EvaluateSets(const emscripten::val& sets, bool withValidity);

} // namespace feedzone::web
