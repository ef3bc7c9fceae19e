// The report command: the calculation run with the texts of the command line, explains how the run ended in one line on a
// stream, with the window's text in parentheses, and turns the ending into an
// exit status. A completed run at a point outside the physical range adds one
// warning line and keeps its exit status.
#pragma once

#include "cli/program/exit_status.h"
#include "model/operating_parameters.h"
#include "run/calculation_run.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace feedzone::cli {

// One whole run; the window's fault box text of an arithmetic fault or a write
// failure goes in parentheses after the explanation, and a completed run outside
// the physical range is told as "feedzone-cli: warning: outside the physical
// range (<condition>): ...". A report named "-" goes to standard output once
// the run has ended: what the file would hold, nothing where the run removed it.
ExitStatus RunReport(const std::string& reportFileName, const ParameterTexts& texts,
                     char decimalSeparator, std::FILE* standardOutput, std::ostream& messages);

} // namespace feedzone::cli
