// The progress line of a long run, driven by a clock the test sets: when it
// appears, what it says, how it is redrawn and erased.
#include "cli/program/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

namespace feedzone::cli {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using TimePoint = std::chrono::steady_clock::time_point;

// A clock that stands where the test puts it.
struct StoppedClock {
    TimePoint now{};
    ProgressClock Reading()
    {
        return [this] { return now; };
    }
};

TEST(ProgressLine, TimeLeftIsRoundedUpToItsLastUnit)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0.2, "1 s"},           {12.0, "12 s"},           {12.1, "13 s"},
        {59.5, "1 min 00 s"},   {245.0, "4 min 05 s"},    {3599.5, "1 h 00 min"},
        {11520.0, "3 h 12 min"}, {11521.0, "3 h 13 min"}, {86400.0 * 812 + 3600 * 4, "812 days 4 h"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeLeftText(std::chrono::duration<double>(c.seconds)), c.text) << c.seconds;
    }
}

// A run that will be over within a couple of seconds shows nothing; one that
// will not shows its share, its count and the time left at its pace, redrawn
// over itself (a shorter text blanks the rest) no more often than its pace of
// redrawing, and is erased when all is done.
TEST(ProgressLine, ShowsALongRunOnlyAndErasesItAtTheEnd)
{
    StoppedClock clock;
    std::ostringstream messages;
    {
        ProgressLine quick(messages, true, "points", clock.Reading());
        clock.now += milliseconds(600);
        quick.Show({900, 1000}); // 0.67 s in all
        clock.now += milliseconds(100);
        quick.Show({1000, 1000});
    }
    EXPECT_EQ(messages.str(), "");

    ProgressLine line(messages, true, "points", clock.Reading());
    clock.now += milliseconds(100);
    line.Show({1, 1000});
    EXPECT_EQ(messages.str(), "") << "nothing before the run's pace can be judged";
    clock.now += milliseconds(500);
    line.Show({100, 1000});
    const std::string first = "feedzone-cli: 10.0% of 1000 points, about 6 s left";
    EXPECT_EQ(messages.str(), "\r" + first);
    clock.now += milliseconds(100);
    line.Show({150, 1000});
    EXPECT_EQ(messages.str(), "\r" + first) << "redrawn only every " << kProgressRedraw.count() << " ms";
    clock.now += seconds(5) + milliseconds(400); // 6 s in all
    line.Show({999, 1000});
    const std::string second = "feedzone-cli: 99.9% of 1000 points, about 1 s left";
    ASSERT_LE(second.size(), first.size());
    EXPECT_EQ(messages.str(), "\r" + first + "\r" + second + std::string(first.size() - second.size(), ' '));
    line.Show({1000, 1000});
    EXPECT_EQ(messages.str(), "\r" + first + "\r" + second + std::string(first.size() - second.size(), ' ') + "\r" +
                                  std::string(second.size(), ' ') + "\r");
}

// A run that has done nothing yet after its first look has no pace: it says so
// by its share alone; a tiny share keeps two significant digits.
TEST(ProgressLine, ShareWithoutAPaceAndTinyShares)
{
    StoppedClock clock;
    std::ostringstream messages;
    ProgressLine line(messages, true, "samples", clock.Reading());
    clock.now += seconds(1);
    line.Show({0, 100000000000000});
    EXPECT_EQ(messages.str(), "\rfeedzone-cli: 0.0% of 100000000000000 samples");
    line.Clear();
    messages.str("");
    clock.now += seconds(1);
    line.Show({123456, 100000000000000});
    // 2 s for 123456 samples: 1620009719 s, 450003 h, for the rest.
    EXPECT_EQ(messages.str(), "\rfeedzone-cli: 1.2e-07% of 100000000000000 samples, about 18750 days 3 h left");
}

// Where the message stream is not a terminal nothing is ever written, and the
// clock is not even read.
TEST(ProgressLine, NothingWhereTheMessagesAreNoTerminal)
{
    std::ostringstream messages;
    int readings = 0;
    ProgressLine line(messages, false, "points", [&readings] {
        ++readings;
        return TimePoint{} + seconds(readings * 100);
    });
    for (std::size_t done = 0; done <= 10; ++done) {
        line.Show({done, 10});
    }
    line.Clear();
    EXPECT_EQ(messages.str(), "");
    EXPECT_EQ(readings, 0);
}

} // namespace
} // namespace feedzone::cli
