// libFuzzer target: a save state of any length and content loaded alone, from memory, into a fresh
// headless window; fast, so it reaches far more contents per second than the full fuzz_state.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = valdane::fuzz::CheckLoadInput({data, size});
    if (!failure.empty()) {
        std::fprintf(stderr, "broken promise: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
