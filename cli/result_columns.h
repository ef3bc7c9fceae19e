// The result columns that sweep and batch files share: for each case the
// conveying angle, the output, optionally the mass output, and the case status,
// then the run status.
#pragma once

#include "cli/csv.h"
#include "cli/operating_point.h"

#include <optional>

namespace feedzone::cli {

// Turns cm3/s at a bulk density in g/cm3 into kg/h.
double MassOutput(double volumetricOutput, double bulkDensity);

void WriteResultHeader(CsvRecordWriter& record, bool withMassOutput);

// The mass columns are written when withMassOutput is set, empty for a point
// without a bulk density. A faulted case leaves its values empty; a mass output
// beyond the double range leaves its cell empty and the case status reads "overflow".
void WriteResultFields(CsvRecordWriter& record, const PointOutcome& outcome, bool withMassOutput,
                       std::optional<double> bulkDensity);

// The same columns for a row that never reached the model: all values empty,
// the run status says why.
void WriteUnevaluatedFields(CsvRecordWriter& record, bool withMassOutput, std::string_view runStatus);

} // namespace feedzone::cli
