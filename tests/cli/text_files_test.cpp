#include "cli/program/text_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <string>

namespace feedzone::cli {
namespace {

// A name that stands for an open pipe, as /dev/stdout does when standard output
// is one, is written into that pipe.
TEST(TextOutput, NameOfAnOpenPipeIsWrittenIntoIt)
{
    std::array<int, 2> ends{};
    ASSERT_EQ(::pipe(ends.data()), 0);
    const std::optional<FileFailure> failure = WriteText("/proc/self/fd/" + std::to_string(ends[1]), "LD\r\n8\r\n");
    ::close(ends[1]);
    EXPECT_FALSE(failure) << failure->message;
    std::array<char, 16> buffer{};
    const ssize_t count = ::read(ends[0], buffer.data(), buffer.size());
    ::close(ends[0]);
    EXPECT_EQ(std::string(buffer.data(), count > 0 ? static_cast<std::size_t>(count) : 0), "LD\r\n8\r\n");
}

} // namespace
} // namespace feedzone::cli
