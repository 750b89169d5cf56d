#include "storage/Fingerprint.h"

#include <cstring>

namespace valdane::storage {

namespace {

// Four independent lanes of multiply-rotate rounds, so the processor can work on them in parallel:
// the hash runs close to memory speed, which matters because every load and save hashes the file.
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ULL;

constexpr std::uint64_t Rotl(std::uint64_t x, int r)
{
    return (x << r) | (x >> (64 - r));
}

constexpr std::uint64_t Round(std::uint64_t acc, std::uint64_t lane)
{
    return Rotl(acc + lane * kP2, 31) * kP1;
}

std::uint64_t Load64(const char* p)
{
    std::uint64_t v = 0;
    std::memcpy(&v, p, 8);
    return v;
}

}  // namespace

std::uint64_t HashContent(std::string_view content)
{
    const char* p = content.data();
    const char* const end = p + content.size();
    std::uint64_t a = kP1 + kP2, b = kP2, c = 0, d = 0 - kP1;
    for (; end - p >= 32; p += 32) {
        a = Round(a, Load64(p));
        b = Round(b, Load64(p + 8));
        c = Round(c, Load64(p + 16));
        d = Round(d, Load64(p + 24));
    }
    std::uint64_t h = Rotl(a, 1) + Rotl(b, 7) + Rotl(c, 12) + Rotl(d, 18);
    for (std::uint64_t lane : {a, b, c, d})
        h = (h ^ Round(0, lane)) * kP1 + kP3;
    h += content.size();
    for (; end - p >= 8; p += 8)
        h = Rotl(h ^ Round(0, Load64(p)), 27) * kP1 + kP3;
    for (; p < end; ++p)
        h = Rotl(h ^ (static_cast<unsigned char>(*p) * kP3), 11) * kP1;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    return h ^ (h >> 32);
}

}  // namespace valdane::storage
