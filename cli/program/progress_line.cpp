/*
 * Draws an in-place progress line on a terminal. Show decides from the clock whether to draw,
 * builds the percentage, total and time left, and writes over the previous line after a carriage
 * return. Clear blanks it, and the destructor calls Clear so no line is left behind.
 */
#include "cli/program/progress_line.h"

#include "cli/program/command_line.h"
#include "model/double_chars.h"
#include "model/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace feedzone::cli {

namespace {

constexpr double kPercent = 100.0;
// Below this share the percentage shows two significant digits, not one decimal.
constexpr double kSmallPercent = 0.1;
constexpr int kSmallPercentDigits = 2;
constexpr long long kMinute = 60;
constexpr long long kHour = 60 * kMinute;
constexpr long long kDay = 24 * kHour;
constexpr long long kTwoDigits = 10;

std::string PercentText(const RunProgress& progress)
{
    // Show returns before this where total is 0, so the divisor is never zero.
    const double percent = static_cast<double>(progress.done) / static_cast<double>(progress.total) * kPercent;
    std::array<char, 32> text{};
    // Shares below 0.1% keep two significant digits, so 0.0042% does not print as 0.0%; 0 itself
    // prints as 0.0%.
    const bool small = percent < kSmallPercent && percent > 0.0;
    const auto end = DoubleToChars(text.data(), text.data() + text.size(), percent,
                                   small ? std::chars_format::general : std::chars_format::fixed,
                                   small ? kSmallPercentDigits : 1)
                         .ptr;
    return std::string(text.data(), end) + "%";
}

std::string Padded(long long value)
{
    std::string text = std::to_string(value);
    if (value < kTwoDigits) {
        text.insert(text.begin(), '0');
    }
    return text;
}

} // namespace

std::string TimeLeftText(std::chrono::duration<double> left)
{
    // Times under a second count as one, and every time rounds up: 0.2 s shows "1 s", and 59.4 s
    // shows "1 min 00 s".
    const double seconds = std::ceil(std::max(left.count(), 1.0));
    if (seconds < static_cast<double>(kMinute)) {
        return std::to_string(static_cast<long long>(seconds)) + " s";
    }
    if (seconds < static_cast<double>(kHour)) {
        const auto whole = static_cast<long long>(seconds);
        return std::to_string(whole / kMinute) + " min " + Padded(whole % kMinute) + " s";
    }
    if (seconds < static_cast<double>(kDay)) {
        // Within a day the seconds round up to whole minutes first: 3601 s gives 61 minutes, "1 h
        // 01 min".
        const auto minutes = static_cast<long long>(std::ceil(seconds / static_cast<double>(kMinute)));
        return std::to_string(minutes / kMinute) + " h " + Padded(minutes % kMinute) + " min";
    }
    const double hours = std::ceil(seconds / static_cast<double>(kHour));
    // From a day on, the time rounds up to hours: 90000 s is 25 hours, "1 days 1 h".
    const double days = std::floor(hours / 24.0);
    return CountText(static_cast<std::uintmax_t>(days)) + " days " + std::to_string(static_cast<long long>(hours - days * 24.0)) + " h";
}

ProgressLine::ProgressLine(std::ostream& messages, bool terminal, std::string_view units, ProgressClock clock)
    : m_messages(messages), m_terminal(terminal), m_units(units), m_clock(std::move(clock)),
      m_start(m_terminal ? m_clock() : std::chrono::steady_clock::time_point{})
{
}

ProgressLine::~ProgressLine()
{
    Clear();
}

void ProgressLine::Show(const RunProgress& progress)
{
    if (!m_terminal || progress.total == 0) {
        return;
    }
    if (progress.done >= progress.total) {
        Clear();
        return;
    }
    const auto now = m_clock();
    const std::chrono::duration<double> elapsed = now - m_start;
    // Nothing is drawn in the first moments; a standing line is redrawn at most once per redraw
    // interval, but after Clear the next Show may draw at once.
    if (elapsed < kProgressFirstLook || (m_shownWidth > 0 && now - m_drawn < kProgressRedraw)) {
        return;
    }
    std::string text = std::string(kProgramName) + ": " + PercentText(progress) + " of " + CountText(progress.total) +
                       " " + m_units;
    if (progress.done > 0) {
        // Time left assumes the pace so far: 2 s elapsed at 100 of 1000 gives 2 × 900 / 100 = 18
        // s.
        const std::chrono::duration<double> left =
            elapsed * (static_cast<double>(progress.total - progress.done) / static_cast<double>(progress.done));
        // Once the expected total passes the threshold, the line stays worth showing; with nothing
        // done yet, it shows without an estimate.
        m_worthShowing = m_worthShowing || elapsed + left > kProgressWorthShowing;
        text += ", about " + TimeLeftText(left) + " left";
    } else {
        m_worthShowing = true;
    }
    if (!m_worthShowing) {
        return;
    }
    const std::size_t width = text.size();
    // Padding to the previous width erases the tail of a longer earlier line.
    if (width < m_shownWidth) {
        text.append(m_shownWidth - width, ' ');
    }
    m_messages << '\r' << text << std::flush;
    m_shownWidth = width;
    m_drawn = now;
}

void ProgressLine::Clear()
{
    if (m_shownWidth == 0) {
        return;
    }
    m_messages << '\r' << std::string(m_shownWidth, ' ') << '\r' << std::flush;
    m_shownWidth = 0;
}

} // namespace feedzone::cli
