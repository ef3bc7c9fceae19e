// The bytes of the report's three stages: the header with the ten parameters, one
// case line with its output, and the note block; every line ended by CR LF.
#pragma once

#include "model/operating_parameters.h"

#include <string>

namespace feedzone {

std::string ReportHeaderText(const OperatingParameters& params, char decimalSeparator);
std::string ReportCaseLineText(int caseNumber, double output, char decimalSeparator);
std::string ReportNoteBlockText();

} // namespace feedzone
