// A command's long run: how the analysis is steered from the command (all the
// hardware's threads, the command's cancellation, a progress line on its
// message stream), and the check a command makes before a finished output
// takes its place.
#pragma once

#include "analysis/run_control.h"
#include "cli/program/commands.h"
#include "cli/program/progress_line.h"

#include <string_view>

namespace feedzone::cli {

class LongRun {
public:
    // units names what the run counts, as the progress line says it.
    LongRun(const CommandStreams& streams, std::string_view units);

    // Shows how far the run has come and raises RunCancelled where the
    // command's token is cancelled.
    void Step(const RunProgress& progress);

    // Raises RunCancelled where the command's token is cancelled, so that an
    // output is not put in place after the command was told to stop.
    void StopIfCancelled() const;

    // Erases the progress line before the command writes to the terminal.
    ProgressLine& Line() { return m_line; }

private:
    const CancelToken* m_cancel;
    ProgressLine m_line;
};

} // namespace feedzone::cli
