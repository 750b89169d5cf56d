// libFuzzer target: any file given to the save-state codec, which must refuse it with a reason or
// decode it to plain bytes that encode and decode again unchanged, before and after an edit.
#include <cstdio>
#include <cstdlib>

#include "FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = valdane::fuzz::CheckFormatsInput({data, size});
    if (!failure.empty()) {
        std::fprintf(stderr, "broken promise: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
