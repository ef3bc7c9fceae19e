/*
 * Runs one parameter set through the model: the channel geometry, then the conveying cases
 * computed from it, then the ending read from the case outcomes in stage order. An ArithmeticFault
 * from the geometry gives every case that fault's kind and site, and ends the evaluation at
 * kGeometryStage.
 */
#include "run/evaluation.h"

#include <cstddef>

namespace feedzone {

namespace {

// Scans the stages from 1 upward and stops at the first hit. A case's fault is checked before its
// output, and only the FullFrictionWithPressureRise case with Q below zero ends as Case1Negative.
// With no hit, the default ending is returned.
ModelEnding EndingOf(const CaseOutcomes& cases)
{
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int stage = static_cast<int>(i) + 1;
        if (cases[i].fault) {
            return {ModelEndingKind::Fault, *cases[i].fault, stage, cases[i].faultSite};
        }
        if (kConveyingCases[i] == ConveyingCase::FullFrictionWithPressureRise && cases[i].result.Q < 0.0) {
            return {ModelEndingKind::Case1Negative, ArithmeticFaultKind::InvalidOperation, stage};
        }
    }
    return {};
}

} // namespace

Evaluation EvaluateParameterSet(const OperatingParameters& params)
{
    Evaluation evaluation;
    try {
        evaluation.geometry = ComputeChannelGeometry(params);
    } catch (const ArithmeticFault& fault) {
        for (CaseOutcome& outcome : evaluation.cases) {
            outcome.fault = fault.Kind();
            outcome.faultSite = fault.Site();
        }
        evaluation.ending = {ModelEndingKind::Fault, fault.Kind(), kGeometryStage, fault.Site()};
        return evaluation;
    }
    // The cases keep their own faults: nothing leaves this call.
    evaluation.cases = ComputeConveyingCases(params, *evaluation.geometry);
    evaluation.ending = EndingOf(evaluation.cases);
    return evaluation;
}

} // namespace feedzone
