// A command's long run: how the analysis is steered from the command (all the
// hardware's threads, the command's cancellation, a progress line on its
// message stream), and the check a command makes before a finished output
// takes its place.
#pragma once

#include "analysis/run_control.h"
#include "cli/program/commands.h"
#include "cli/program/progress_line.h"

#include <cstddef>
#include <string_view>

namespace feedzone::cli {

class LongRun {
public:
    // units names what the run counts, as the progress line says it.
    LongRun(const CommandStreams& streams, std::string_view units);

    // The run's control: all the hardware's threads, the command's token, and
    // the progress line, which shows the run's counts as they come.
    RunControl Control();

    // The control of one of the runs that make up the command's whole work:
    // its counts are shown after before of total units.
    RunControl Control(std::size_t before, std::size_t total);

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
