/*
 * Builds run controls that pass the command's token along and feed the run's counts to one
 * progress line, and checks the token before an output is put in place.
 */
#include "cli/program/long_run.h"

namespace feedzone::cli {

LongRun::LongRun(const CommandStreams& streams, std::string_view units)
    : m_cancel(streams.cancel), m_line(streams.err, streams.errIsTerminal, units, streams.clock)
{
}

RunControl LongRun::Control()
{
    return RunControl{0, m_cancel, [this](const RunProgress& progress) { m_line.Show(progress); }};
}

RunControl LongRun::Control(std::size_t before, std::size_t total)
{
    // Counts are shifted by before: a run half through its 100 units after before = 300 shows 350
    // of total.
    return RunControl{0, m_cancel, [this, before, total](const RunProgress& progress) {
                          m_line.Show({before + progress.done, total});
                      }};
}

void LongRun::StopIfCancelled() const
{
    if (m_cancel != nullptr && m_cancel->Cancelled()) {
        throw RunCancelled();
    }
}

} // namespace feedzone::cli
