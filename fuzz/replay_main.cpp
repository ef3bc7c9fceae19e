// Runs a harness over the files and folders named on the command line, once each,
// without libFuzzer: the test builds use it to replay the committed corpora.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Provided by whichever harness is linked in with this main.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Weak, so its address is null when the harness defines no initializer; main checks for that
// before calling it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

// Directories are walked recursively and only their regular files kept, in the iterator's
// unspecified order. Any other name is kept as given, so a missing file fails when it is opened.
std::vector<std::filesystem::path> InputFiles(int argc, char** argv)
{
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path named = std::filesystem::absolute(argv[i]);
        if (!std::filesystem::is_directory(named)) {
            files.push_back(named);
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(named)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::filesystem::path> files = InputFiles(argc, argv);
    // A replay with nothing to read fails rather than passing without running the harness.
    if (files.empty()) {
        std::fputs("no input files to replay\n", stderr);
        return 1;
    }
    if (LLVMFuzzerInitialize != nullptr) {
        // Called once, before the first input, with the real argc and argv as libFuzzer would pass
        // them.
        LLVMFuzzerInitialize(&argc, &argv);
    }
    for (const std::filesystem::path& file : files) {
        std::ifstream stream(file, std::ios::binary);
        if (!stream.is_open()) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 1;
        }
        const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        // The name is printed before the run, so an abort's account follows the file that caused
        // it.
        std::fprintf(stderr, "replaying %s\n", file.c_str());
        // The return value is ignored; a broken property ends the process through abort.
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    return 0;
}
