// SIGINT and SIGTERM raised in the test's own process while an Interruption
// holds them: the token is cancelled, the signal named, and the handlers that
// were there before come back.
#include "cli/program/interruption.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <csignal>

namespace feedzone::cli {
namespace {

volatile std::sig_atomic_t g_before = 0;

void HandlerBefore(int signal)
{
    g_before = signal;
}

TEST(Interruption, ASignalCancelsTheTokenAndNamesTheExitStatus)
{
    const struct {
        int signal;
        ExitStatus status;
    } cases[] = {{SIGINT, ExitStatus::Interrupted}, {SIGTERM, ExitStatus::Terminated}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        const auto previous = std::signal(c.signal, &HandlerBefore);
        g_before = 0;
        {
            const Interruption interruption;
            EXPECT_FALSE(interruption.Token().Cancelled());
            EXPECT_FALSE(interruption.Status());
            ASSERT_EQ(std::raise(c.signal), 0);
            EXPECT_TRUE(interruption.Token().Cancelled());
            EXPECT_EQ(interruption.Status(), c.status);
            EXPECT_EQ(g_before, 0);
            struct sigaction after {};
            ASSERT_EQ(::sigaction(c.signal, nullptr, &after), 0);
            EXPECT_EQ(after.sa_handler, SIG_DFL) << "a second signal ends the program at once";
        }
        ASSERT_EQ(std::raise(c.signal), 0);
        EXPECT_EQ(g_before, c.signal) << "the handler from before is back";
        std::signal(c.signal, previous);
    }
}

} // namespace
} // namespace feedzone::cli
