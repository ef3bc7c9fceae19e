// The result columns that sweep and batch files share: for each case the
// conveying angle, the output, optionally the mass output, and the case status,
// then the run status, the reason in words (empty for ok) and the validity: the
// condition of the physical range the parameter set breaks first, empty inside it.
#pragma once

#include "analysis/derived_quantities.h"
#include "analysis/physical_range.h"
#include "analysis/statuses.h"
#include "output/csv.h"
#include "run/evaluation.h"

#include <optional>
#include <string>
#include <string_view>

namespace feedzone {

void WriteResultHeader(CsvRecordWriter& record, bool withMassOutput);

// The mass columns are written when withMassOutput is set, empty for a point
// without a bulk density. A faulted case leaves its values empty; a mass output
// beyond the double range leaves its cell empty and the case status reads "overflow".
// rangeViolation is FirstRangeViolation(params, outcome), worked out once by the caller.
void WriteResultFields(CsvRecordWriter& record, const Evaluation& outcome, const OperatingParameters& params,
                       const std::optional<RangeViolation>& rangeViolation, bool withMassOutput,
                       std::optional<double> bulkDensity);

// The same columns for a row that never reached the model: all values empty,
// the run status says why, the reason in words; the validity is left empty too.
void WriteUnevaluatedFields(CsvRecordWriter& record, bool withMassOutput, std::string_view runStatus,
                            std::string_view reason);

} // namespace feedzone
