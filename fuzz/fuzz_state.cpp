// libFuzzer target: a save state of any length and content, loaded, edited and saved through the
// headless window, with the file and the window checked after every step.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "FuzzChecks.h"

namespace {

// One directory for the whole run, removed at exit; memory-backed when possible, since every
// input becomes a file.
class ScratchDir
{
public:
    ScratchDir()
    {
        namespace fs = std::filesystem;
        // scripts/fuzz.sh names a base it removes afterwards, since a crash skips the clean-up
        // here.
        const char* chosen = std::getenv("VALDANE_FUZZ_TMP");
        const fs::path base = chosen          ? fs::path(chosen)
            : ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                              : fs::temp_directory_path();
        std::string pattern = (base / "valdane-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_path = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchDir dir;
    const std::string failure = valdane::fuzz::CheckStateInput({data, size}, dir.Path());
    if (!failure.empty()) {
        std::fprintf(stderr, "broken promise: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
