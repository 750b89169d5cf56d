// The zlib floor as a program of its own, to time next to `valdane-state` from outside, start-up
// included: zlib_floor apply|dump FILE (gzip, or RZIP when the file says so).
#include <cstdio>
#include <string>

#include "ZlibFloor.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s apply|dump FILE\n", argv[0]);
        return 2;
    }
    const std::string what = argv[1];
    const std::string path = argv[2];
    if (what == "apply")
        valdane::floor::Apply(path, static_cast<std::uint8_t>(path.size() & 1));
    else
        std::printf("%zu\n", valdane::floor::Dump(path).size());
    return 0;
}
