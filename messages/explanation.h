// The command line's English words for how a parameter set ended and for input
// it rejected: what happened, where, and what would change the outcome. The
// core hands over fault kinds, sites and numbers; the sentences are made here.
#pragma once

#include "model/operating_parameters.h"
#include "run/evaluation.h"

#include <string>
#include <string_view>

namespace feedzone {

// Numbers in messages: values the user gave in the shortest text that reads back
// to the same double; outputs in cm3/s with two decimals, as the report shows
// them; the zone's limits with three significant digits, rounded to the side on
// which the advice still holds (pr_max down, ld_min up). A minus is "−".
std::string GivenNumber(double value);
std::string OutputNumber(double value);

// "'1,4x' is not a decimal number with '.' as decimal separator", the text
// quoted as QuotedText shows it.
std::string NotADecimalNumber(std::string_view text, char decimalSeparator);

// Empty for an ending that is ok; otherwise where the run stopped and why, as
// "case 1: the conveying angle has no real solution (B² + 1 − M² < 0): ...".
std::string ExplainEnding(const Evaluation& evaluation, const OperatingParameters& params);

} // namespace feedzone
