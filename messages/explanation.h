// The English words for how a parameter set ended, for a point outside the
// physical range and for input that was rejected. The analysis hands over a
// Diagnosis (what happened, where, the broken condition, the bound, the checked
// advice); the sentences are made here, in a fixed shape: what happened, then
// "outside the physical range (<condition>)", then the facts with their numbers
// and the advice.
#pragma once

#include "analysis/diagnosis.h"
#include "model/operating_parameters.h"
#include "run/evaluation.h"

#include <string>
#include <string_view>

namespace feedzone {

// Numbers in messages: values the user gave, bounds and advice in the shortest
// text that reads back to the same double (the analysis has rounded the advice to
// the side on which it holds); outputs in cm3/s with two decimals, as the report
// shows them. A minus is "−".
std::string GivenNumber(double value);
std::string OutputNumber(double value);

// "'1,4x' is not a decimal number with '.' as decimal separator", the text
// quoted as QuotedText shows it.
std::string NotADecimalNumber(std::string_view text, char decimalSeparator);
// Where either of two separators reads: "... with '.' or ',' as decimal separator"
std::string NotADecimalNumber(std::string_view text, char decimalSeparator, char otherSeparator);

// Empty for a run that completed; otherwise where it stopped and why, as
// "case 1 output is negative (−71.57 cm³/s): outside the physical range
// (0 < phi_1 < 90 deg): the pressure ratio 1000 is more than this zone builds at
// L/D 0.74; with a pressure ratio from 1 to 863 or an L/D of at least 0.757 the
// run completes inside the physical range".
std::string ExplainEnding(const Diagnosis& diagnosis);
// The same for an evaluation of params; diagnoses only a run that stopped.
std::string ExplainEnding(const Evaluation& evaluation, const OperatingParameters& params);

// Empty inside the physical range; otherwise the broken condition and what to
// change, as "outside the physical range (0 < H < D/2): the channel height H is
// 4; it must be below 3.25, half the barrel diameter, to leave the screw a root".
std::string ExplainRangeViolation(const Diagnosis& diagnosis);

} // namespace feedzone
