#pragma once

#include <cstdint>

namespace valdane::storage {

// How much of a ZSNES state the fingerprint hashes: every byte the editor reads or writes lies in
// it, and so does the whole of any real state. A larger file is known by its first bytes and its
// identity and times, so that checking it costs the same at any size.
inline constexpr std::uint64_t kHashedSpan = 1 << 20;

// What a file held when it was loaded: enough to notice that another program rewrote it.
struct Fingerprint
{
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t hash = 0;  // XXH3, 64 bits, of the whole content or of its first kHashedSpan
    bool whole = true;  // the hash covers every byte
    // The content decides where the hash covers it all: a touched file with the same bytes is the
    // same file. Beyond the hashed bytes only the file's identity and times can tell.
    bool SameContent(const Fingerprint& other) const
    {
        if (size != other.size || hash != other.hash || whole != other.whole)
            return false;
        return whole
            || (modifiedNs == other.modifiedNs && changedNs == other.changedNs
                && device == other.device && inode == other.inode);
    }
};

}  // namespace valdane::storage
