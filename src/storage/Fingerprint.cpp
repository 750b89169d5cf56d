#include "storage/Fingerprint.h"

#include <cstring>

namespace valdane::storage {

namespace {

constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ULL;

std::uint64_t Mix(std::uint64_t h)
{
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 29;
    return h;
}

}  // namespace

std::uint64_t HashContent(std::string_view content)
{
    std::uint64_t h = content.size() * kPrime;
    std::size_t i = 0;
    for (; i + 8 <= content.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, content.data() + i, 8);
        h = (h ^ Mix(word)) * kPrime;
        h = (h << 27) | (h >> 37);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, content.data() + i, content.size() - i);
    h = (h ^ Mix(tail ^ (content.size() - i))) * kPrime;
    return Mix(h);
}

}  // namespace valdane::storage
