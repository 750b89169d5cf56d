#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace valdane::storage {

// Mesen-S states of format 8: a header ("MSS", the emulator's version, the format, the ROM's
// SHA-1, a Game Boy flag, the ROM's file name), the sizes of the data inflated and deflated, the
// data as one zlib stream, then zeros up to the size the core announced. The name makes every
// later offset depend on what the player called the ROM.

inline constexpr std::string_view kMesenMagic = "MSS";
inline constexpr std::uint32_t kMesenFormat = 8;
inline constexpr std::size_t kMesenSizesSize = 8;  // two LE u32: inflated, then deflated
// Mesen-S compresses at level 1; the editor does too, and harder only when that does not fit.
inline constexpr int kMesenLevel = 1;

// Where the compressed data lies in a state (offsets from its start).
struct MesenFrame
{
    std::uint64_t sizesAt = 0;  // the two sizes; the stream follows them
    std::uint32_t inflatedSize = 0;
    std::uint32_t deflatedSize = 0;
    std::uint64_t Stream() const { return sizesAt + kMesenSizesSize; }
};

// Reads the header and the sizes, checked against the state's length and bounded before anything
// is inflated; the reason in words when they cannot be the frame of a state the editor reads.
std::string ReadMesenFrame(std::span<const std::uint8_t> core, MesenFrame& frame);

// Where work RAM lies in the inflated data: after the CPU's block and the memory manager's
// register block, each led by its length.
std::string FindMesenWram(std::span<const std::uint8_t> inflated, std::uint64_t& wramOffset);

}  // namespace valdane::storage
