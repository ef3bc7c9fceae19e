// The progress of a long run, shown on a terminal: one line on the message
// stream, written over in place, with the share of the work done and the time
// left at the pace so far. It appears only once a run has gone on for a moment
// and is expected to take more than a couple of seconds in all, never where the
// message stream is not a terminal, and it is erased when the run ends.
#pragma once

#include "analysis/run_control.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace feedzone::cli {

using ProgressClock = std::function<std::chrono::steady_clock::time_point()>;

// How long a run goes on before its pace is judged, the least time in all
// that makes a run worth a line, and the time between two redrawings.
inline constexpr std::chrono::milliseconds kProgressFirstLook{500};
inline constexpr std::chrono::milliseconds kProgressWorthShowing{2000};
inline constexpr std::chrono::milliseconds kProgressRedraw{250};

// "12 s", "4 min 05 s", "3 h 12 min", "812 days 4 h": a time left, rounded up
// to its last unit.
std::string TimeLeftText(std::chrono::duration<double> left);

class ProgressLine {
public:
    // units names what the run counts ("points", "samples"); the clock is read
    // now, as the run's start, and at every Show().
    ProgressLine(std::ostream& messages, bool terminal, std::string_view units, ProgressClock clock);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // "feedzone-cli: 12.3% of 1000000 points, about 3 h 12 min left", over
    // the line shown before; erased once all is done.
    void Show(const RunProgress& progress);

    // Erases the line, before other text goes to the terminal or when the run
    // ends; the next Show() draws it again.
    void Clear();

private:
    std::ostream& m_messages;
    bool m_terminal;
    std::string m_units;
    ProgressClock m_clock;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_drawn;
    bool m_worthShowing = false;
    std::size_t m_shownWidth = 0; // 0 while no line stands
};

} // namespace feedzone::cli
