#pragma once

#include <cstdint>
#include <string_view>

namespace valdane::storage {

// What a file held when it was loaded: enough to notice that another program rewrote it.
struct Fingerprint
{
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t hash = 0;
    // The content decides; a touched file with the same bytes is the same file.
    bool SameContent(const Fingerprint& other) const
    {
        return size == other.size && hash == other.hash;
    }
};

// A fast 64-bit content hash (not cryptographic): eight bytes a step.
std::uint64_t HashContent(std::string_view content);

}  // namespace valdane::storage
