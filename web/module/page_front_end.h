// The page's calculation run: it hands the run the values it has read, each as
// the shortest text that reads back to it with ".", through the front end without
// a window, and keeps the report's bytes and the window's message for the ending.
#pragma once

#include "model/operating_parameters.h"
#include "run/calculation_run.h"
#include "run/report_buffer.h"

#include <string>

namespace feedzone::web {

// The report the window writes for params, its bytes in memory, and how the run ended.
struct PageRun {
    RunOutcome outcome;
    ReportBytes report;
    std::string windowMessage; // the message box or fault box text; empty for a run that completes
};

PageRun RunForPage(const OperatingParameters& params);

} // namespace feedzone::web
