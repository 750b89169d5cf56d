/*
 * Checks the header of a Mesen-S state and finds the deflated block and its stated sizes in it,
 * then confirms where work RAM sits once that block has been inflated. ReadMesenFrame runs on the
 * raw core data and fills a MesenFrame with the offset of the size pair and both sizes. The caller
 * inflates the stream, and FindMesenWram then checks the block lengths around work RAM in the
 * result.
 */
#include "storage/MesenLayout.h"

#include "storage/DeflateStreams.h"
#include "storage/StateCodec.h"
#include "storage/StateLayout.h"

namespace valdane::storage {

namespace {

constexpr std::size_t kFormatAt = 7;
constexpr std::size_t kGameBoyAt = 51;  // after the 40 characters of the SHA-1 at 11
constexpr std::size_t kNameLengthAt = 52;

// The inflated data: the CPU's block (u32 36, 36 bytes), the memory manager's block (its u32
// length, then u32 14 and the 14-byte register block, then u32 0x20000 and work RAM).
constexpr std::size_t kCpuLengthAt = 0;
constexpr std::uint32_t kCpuLength = 36;
// Offsets follow from the lengths: the CPU block's u32 and 36 bytes end at 0x28, the manager's
// length sits there, the register length at 0x2C, 14 bytes of registers at 0x30, and the work RAM
// length at 0x3E.
constexpr std::size_t kRegistersLengthAt = 0x2C;
constexpr std::uint32_t kRegistersLength = 14;
constexpr std::size_t kWramLengthAt = 0x3E;
constexpr std::uint64_t kWramAt = 0x42;

const std::string kDamaged = "The Mesen-S state is damaged: ";

std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

}  // namespace

std::string ReadMesenFrame(std::span<const std::uint8_t> core, MesenFrame& frame)
{
    // This bound covers the fixed header with an empty name and the size pair, so the reads at 7,
    // 51 and 52 stay in range.
    if (!StartsWith(core, kMesenMagic) || core.size() < kNameLengthAt + 4 + kMesenSizesSize)
        return kDamaged + "it ends inside its header.";
    if (const std::uint32_t format = Le32(core, kFormatAt); format != kMesenFormat)
        return "Mesen-S state of format " + std::to_string(format) + ": this editor reads format "
            + std::to_string(kMesenFormat) + " states";
    if (core[kGameBoyAt] != 0)
        return "The Mesen-S state is of a Game Boy game, which keeps no SNES work RAM.";
    const std::uint64_t nameLength = Le32(core, kNameLengthAt);
    // Subtracting on the right avoids overflow from a huge name length. The check at 869 keeps
    // that side from going negative.
    if (nameLength > core.size() - kNameLengthAt - 4 - kMesenSizesSize)
        return kDamaged + "it ends inside its header.";
    frame.sizesAt = kNameLengthAt + 4 + nameLength;
    frame.inflatedSize = Le32(core, frame.sizesAt);
    frame.deflatedSize = Le32(core, frame.sizesAt + 4);
    if (frame.deflatedSize == 0 || frame.deflatedSize > core.size() - frame.Stream())
        return kDamaged + "its compressed data runs past the end of the state.";
    if (frame.inflatedSize < kWramAt + kWramSize)
        return kDamaged + "its data is too short to hold work RAM.";
    if (frame.inflatedSize > kMaxDecodedSize)
        return "The Mesen-S state holds " + std::to_string(frame.inflatedSize)
            + " bytes, more than any save state.";
    // A claimed size must be backed by compressed bytes, so 10 deflated bytes can claim at most
    // 10320.
    if (frame.inflatedSize > std::uint64_t{frame.deflatedSize} * kMaxDeflateRatio)
        return kDamaged + "its sizes do not fit each other.";
    return {};
}

std::string FindMesenWram(std::span<const std::uint8_t> inflated, std::uint64_t& wramOffset)
{
    if (inflated.size() < kWramAt + kWramSize || Le32(inflated, kCpuLengthAt) != kCpuLength
        || Le32(inflated, kRegistersLengthAt) != kRegistersLength
        || Le32(inflated, kWramLengthAt) != kWramSize)
        return "The Mesen-S state does not hold work RAM where format 8 keeps it.";
    // The offset is fixed, and the three lengths only confirm that the data matches this layout.
    wramOffset = kWramAt;
    return {};
}

}  // namespace valdane::storage
