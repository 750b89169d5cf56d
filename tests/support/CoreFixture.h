#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace valdane::fixture {

// Synthetic states of the libretro SNES cores other than Snes9x, built here byte by byte from
// their layouts as seen on the real cores: marks, sizes, and where work RAM lies. Every other byte
// follows a position pattern, so a test sees any byte that moved.

inline constexpr std::size_t kMercuryWram = 0x2AA3;  // + cartridge RAM
inline constexpr std::size_t kBsnes115Wram = 0x284;  // + cartridge RAM
inline constexpr std::size_t kSnes9x2005Wram = 0x10C4C;
inline constexpr std::size_t kMesenWram = 0x42;  // in the inflated data
inline constexpr std::size_t kSnes9x2010Wram = 0x10B89;

// bsnes-mercury (serializer version 27): its size without cartridge RAM is the profile's own.
struct MercuryProfile
{
    const char* name;
    std::size_t size;
};
inline constexpr MercuryProfile kAccuracy{"Accuracy", 289684};
inline constexpr MercuryProfile kBalanced{"Balanced", 375848};
inline constexpr MercuryProfile kPerformance{"Performance", 320941};

std::vector<std::uint8_t> BsnesMercuryState(const MercuryProfile& profile,
    std::span<const std::uint8_t> wram, std::size_t cartridgeRam = 0, std::uint32_t version = 27);

// bsnes 115: 282,231 bytes with the fast PPU, 287,612 without, plus cartridge RAM.
std::vector<std::uint8_t> Bsnes115State(std::span<const std::uint8_t> wram,
    std::size_t cartridgeRam = 0, bool fastPpu = true, std::string_view version = "115.1");

// Snes9x 2005's raw structures: 562,192 bytes, 564,544 for 2005 Plus.
std::vector<std::uint8_t> Snes9x2005State(std::span<const std::uint8_t> wram, bool plus = false);

// Snes9x 2010's snapshot, version 10: 826,458 bytes, NAM holding one zero byte.
std::vector<std::uint8_t> Snes9x2010Snapshot(std::span<const std::uint8_t> wram);

// Mesen-S format 8: a header with the ROM's file name, the two sizes, a zlib stream at level 1 of
// blocks (the CPU's, the memory manager's with work RAM, and more), then zero padding.
class MesenImage
{
public:
    explicit MesenImage(std::span<const std::uint8_t> wram);
    MesenImage& RomName(std::string_view name);
    MesenImage& Format(std::uint32_t format);
    MesenImage& GameBoy(bool on);
    // The total size the core announced; 0 for none, so no padding at all.
    MesenImage& PaddedTo(std::size_t size);

    const std::vector<std::uint8_t>& Inflated() const { return m_inflated; }
    std::vector<std::uint8_t> Bytes() const;
    // Where the two sizes lie in Bytes(); the stream follows them.
    std::size_t SizesAt() const;

private:
    std::vector<std::uint8_t> m_inflated;
    std::string m_romName = "State Test (U).sfc";
    std::uint32_t m_format = 8;
    bool m_gameBoy = false;
    std::size_t m_paddedTo = 0;
    bool m_defaultPadding = true;
};

// zlib at the given level, as Mesen-S compresses its data.
std::vector<std::uint8_t> Zlib(std::span<const std::uint8_t> plain, int level);

}  // namespace valdane::fixture
