#pragma once

#include <cstdint>

namespace valdane::storage {

// What a file held when it was loaded: enough to notice that another program rewrote it.
struct Fingerprint
{
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t hash = 0;  // XXH3, 64 bits, of the whole content
    // The content decides; a touched file with the same bytes is the same file.
    bool SameContent(const Fingerprint& other) const
    {
        return size == other.size && hash == other.hash;
    }
};

}  // namespace valdane::storage
