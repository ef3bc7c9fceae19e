#include "tests/run/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace feedzone::test {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "feedzone-run-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    }
    m_path = buffer.data();
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadFileBytes(const std::string& fileName)
{
    std::ifstream stream(fileName, std::ios::binary);
    EXPECT_TRUE(stream.is_open()) << fileName;
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& fileName, const std::string& bytes)
{
    std::ofstream stream(fileName, std::ios::binary | std::ios::trunc);
    stream << bytes;
    ASSERT_TRUE(stream.good()) << fileName;
}

std::string DefaultReportBytes()
{
    return ReadFileBytes(std::string(FEEDZONE_TEST_DATA_DIR) + "/default_report.txt");
}

CurrentFolderGuard::CurrentFolderGuard(const std::filesystem::path& folder)
    : m_previous(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

CurrentFolderGuard::~CurrentFolderGuard()
{
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
}

int ExitCodeUnderFileSizeLimit(rlim_t limit, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) {
            ::_exit(100);
        }
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace feedzone::test
