// libFuzzer target: a save state of any length and content, loaded, edited and saved through the
// headless window, with the file and the window checked after every step. The file lives in a
// file system in memory, one for each input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = valdane::fuzz::CheckStateInput({data, size});
    if (!failure.empty()) {
        std::fprintf(stderr, "broken promise: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
