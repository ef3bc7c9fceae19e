// The result columns that sweep and batch files share: for each case the
// conveying angle, the output, optionally the mass output, and the case status,
// then the run status and the reason in words (empty for ok).
#pragma once

#include "cli/csv.h"
#include "run/evaluation.h"

#include <optional>
#include <string>
#include <string_view>

namespace feedzone::cli {

// "ok" or the fault kind.
std::string_view CaseStatusText(const CaseOutcome& outcome);

// "ok", "case 1 negative", or the fault kind and where it struck, as
// "invalid operation in case 1" or "division by zero in geometry".
std::string RunStatusText(const ModelEnding& ending);

// Turns cm3/s at a bulk density in g/cm3 into kg/h.
double MassOutput(double volumetricOutput, double bulkDensity);
// Turns kg/h back into cm3/s; infinite or 0 only where the exact value lies
// beyond the range of doubles.
double VolumetricOutput(double massOutput, double bulkDensity);

// An angle in degrees, as the columns show the conveying angle.
double Degrees(double radians);

void WriteResultHeader(CsvRecordWriter& record, bool withMassOutput);

// The mass columns are written when withMassOutput is set, empty for a point
// without a bulk density. A faulted case leaves its values empty; a mass output
// beyond the double range leaves its cell empty and the case status reads "overflow".
void WriteResultFields(CsvRecordWriter& record, const Evaluation& outcome, const OperatingParameters& params,
                       bool withMassOutput, std::optional<double> bulkDensity);

// The same columns for a row that never reached the model: all values empty,
// the run status says why, the reason in words.
void WriteUnevaluatedFields(CsvRecordWriter& record, bool withMassOutput, std::string_view runStatus,
                            std::string_view reason);

} // namespace feedzone::cli
