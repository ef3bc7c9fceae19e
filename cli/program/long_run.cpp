#include "cli/program/long_run.h"

namespace feedzone::cli {

LongRun::LongRun(const CommandStreams& streams, std::string_view units)
    : m_cancel(streams.cancel), m_line(streams.err, streams.errIsTerminal, units, streams.clock)
{
}

void LongRun::Step(const RunProgress& progress)
{
    StopIfCancelled();
    m_line.Show(progress);
}

void LongRun::StopIfCancelled() const
{
    if (m_cancel != nullptr && m_cancel->Cancelled()) {
        throw RunCancelled();
    }
}

} // namespace feedzone::cli
