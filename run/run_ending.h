// The ways a calculation run ends, and for one parameter set the ending its
// model stages decide: all cases computed, a negative Case 1 output, or a fault
// and the stage it struck in.
#pragma once

#include "model/arithmetic_fault.h"

namespace feedzone {

enum class RunEnding {
    InvalidParameterText, // a parameter text did not read; nothing written
    HeaderCannotOpen,     // the report file could not be opened for the header
    ArithmeticFault,      // the model faulted; the report holds what came before
    Case1Negative,        // Case 1 output below zero; the report is removed
    LaterStageCannotOpen, // an appending stage could not open the report file
    WriteFailure,         // writing or closing the opened report file failed
    Success,              // the report is complete
};

inline constexpr int kGeometryStage = 0;

enum class ModelEndingKind { Ok, Case1Negative, Fault };

// Where the model's part of a run stops: stage 0 is the channel geometry, 1 to 4
// the cases. Ok runs through all four cases; Case1Negative stops at stage 1.
struct ModelEnding {
    ModelEndingKind kind = ModelEndingKind::Ok;
    ArithmeticFaultKind faultKind = ArithmeticFaultKind::InvalidOperation; // for Fault only
    int stage = 0;
    FaultSite site = FaultSite::Unnamed; // for Fault only: the step that faulted first

    friend bool operator==(const ModelEnding&, const ModelEnding&) = default;
};

} // namespace feedzone
