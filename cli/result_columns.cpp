/*
 * Writes the result columns that sweep and batch CSV records share, and converts values into the
 * units those columns show: radians to degrees, and cm3/s to kg/h and back. WriteResultHeader,
 * WriteResultFields and WriteUnevaluatedFields each derive the same column count from
 * kConveyingCases.size() and the withMassOutput flag, so a header and its rows always line up. A
 * row comes either from an evaluated outcome or from a run status and reason when the model never
 * ran.
 */
#include "cli/result_columns.h"

#include "cli/explanation.h"

#include <cmath>
#include <numbers>
#include <string>

namespace feedzone::cli {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// 1 g/s is 3600 g/h, which is 3.6 kg/h, so cm3/s times g/cm3 times this factor gives kg/h.
constexpr double kKilogramHoursPerGramSecond = 3.6;

// Joins the stem, the case number as a single digit character, and the unit: stem "phi", case 2
// and unit "_deg" give "phi2_deg".
std::string CaseColumn(std::string_view stem, std::size_t caseNumber, std::string_view unit)
{
    std::string name(stem);
    name += static_cast<char>('0' + caseNumber);
    name += unit;
    return name;
}

} // namespace

std::string_view CaseStatusText(const CaseOutcome& outcome)
{
    return outcome.fault ? ArithmeticFaultKindName(*outcome.fault) : "ok";
}

std::string RunStatusText(const ModelEnding& ending)
{
    switch (ending.kind) {
    case ModelEndingKind::Ok:
        return "ok";
    case ModelEndingKind::Case1Negative:
        return "case 1 negative";
    case ModelEndingKind::Fault:
        break;
    }
    // Only a fault falls through the switch; its stage is either kGeometryStage or a case number,
    // also written as one digit.
    std::string text(ArithmeticFaultKindName(ending.faultKind));
    if (ending.stage == kGeometryStage) {
        return text + " in geometry";
    }
    return text + " in case " + static_cast<char>('0' + ending.stage);
}

double MassOutput(double volumetricOutput, double bulkDensity)
{
    // Example: 10 cm3/s at 0.5 g/cm3 is 5 g/s, and 5 times 3.6 gives 18 kg/h.
    return volumetricOutput * bulkDensity * kKilogramHoursPerGramSecond;
}

double VolumetricOutput(double massOutput, double bulkDensity)
{
    // Undoes MassOutput step by step: 18 kg/h / 3.6 / 0.5 gives back 10 cm3/s.
    return massOutput / kKilogramHoursPerGramSecond / bulkDensity;
}

double Degrees(double radians)
{
    return radians * kDegreesPerRadian;
}

void WriteResultHeader(CsvRecordWriter& record, bool withMassOutput)
{
    // The per-case order here (phi, Q, optional mass, status) must match the order in
    // WriteResultFields and the count in WriteUnevaluatedFields.
    for (std::size_t caseNumber = 1; caseNumber <= kConveyingCases.size(); ++caseNumber) {
        record.Text(CaseColumn("phi", caseNumber, "_deg"));
        record.Text(CaseColumn("Q", caseNumber, "_cm3_per_s"));
        if (withMassOutput) {
            record.Text(CaseColumn("mass", caseNumber, "_kg_per_h"));
        }
        record.Text(CaseColumn("status", caseNumber, ""));
    }
    record.Text("run_status");
    record.Text("reason");
}

void WriteResultFields(CsvRecordWriter& record, const Evaluation& outcome, const OperatingParameters& params,
                       bool withMassOutput, std::optional<double> bulkDensity)
{
    for (const CaseOutcome& caseOutcome : outcome.cases) {
        if (caseOutcome.fault) {
            record.Empty();
            record.Empty();
        } else {
            record.Number(Degrees(caseOutcome.result.phi));
            record.Number(caseOutcome.result.Q);
        }
        std::string_view status = CaseStatusText(caseOutcome);
        if (withMassOutput) {
            // A finite Q times the density can still overflow; such a case gets an empty cell and
            // the overflow name as its status instead of an infinite number.
            const double mass = caseOutcome.fault || !bulkDensity ? 0.0 : MassOutput(caseOutcome.result.Q, *bulkDensity);
            if (caseOutcome.fault || !bulkDensity) {
                record.Empty();
            } else if (!std::isfinite(mass)) {
                record.Empty();
                status = ArithmeticFaultKindName(ArithmeticFaultKind::Overflow);
            } else {
                record.Number(mass);
            }
        }
        record.Text(status);
    }
    record.Text(RunStatusText(outcome.ending));
    record.Text(ExplainEnding(outcome, params));
}

void WriteUnevaluatedFields(CsvRecordWriter& record, bool withMassOutput, std::string_view runStatus,
                            std::string_view reason)
{
    // Per case: phi, Q and status, plus mass when withMassOutput. The status cells are left empty
    // here too, as are the value cells.
    const std::size_t valueColumns = withMassOutput ? 4 : 3;
    for (std::size_t i = 0; i < kConveyingCases.size() * valueColumns; ++i) {
        record.Empty();
    }
    record.Text(runStatus);
    record.Text(reason);
}

} // namespace feedzone::cli
