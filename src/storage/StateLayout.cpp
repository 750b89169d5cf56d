#include "storage/StateLayout.h"

#include <array>
#include <string_view>

#include "storage/Conversions.h"
#include "storage/StateCodec.h"

namespace valdane::storage {

namespace {

// "#!s9xsnp:0012\n": the magic, four decimal digits of version and a line feed.
constexpr std::size_t kSignatureSize = 14;
// "RAM:131072:" or, for lengths above 999,999, "MID:------:" with bytes 6..9 the length.
constexpr std::size_t kBlockHeaderSize = 11;
// "RASTATE" and a version byte, then blocks of a 4-byte id and a 4-byte length.
constexpr std::size_t kContainerHeaderSize = 8;
constexpr std::size_t kContainerBlockHeaderSize = 8;
// The blocks every snapshot holds after RAM; the emulator refuses a file that ends before them,
// and ignores what follows them.
constexpr std::array<std::string_view, 5> kBlocksAfterRam = {"SRA", "FIL", "SND", "CTL", "TIM"};

bool IsDigit(std::uint8_t c)
{
    return c >= '0' && c <= '9';
}

bool IsNameChar(std::uint8_t c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'Z');
}

// A block's name as text a message may show: a damaged file may hold any bytes there.
std::string Printable(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (std::uint8_t c : bytes)
        text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    return text;
}

std::string At(std::uint64_t offset)
{
    return "at offset 0x" + ToHex(offset);
}

// The name and data length of the snapshot block header at the start of h (11 bytes); false when
// the bytes are no block header.
bool ReadBlockHeader(std::span<const std::uint8_t> h, std::string& name, std::uint64_t& length)
{
    if (!IsNameChar(h[0]) || !IsNameChar(h[1]) || !IsNameChar(h[2]) || h[3] != ':' || h[10] != ':')
        return false;
    name.assign(h.begin(), h.begin() + 3);
    length = 0;
    if (h[4] == '-') {
        if (h[5] != '-')
            return false;
        for (std::size_t i = 6; i < 10; ++i)
            length = (length << 8) | h[i];
        return true;
    }
    for (std::size_t i = 4; i < 10; ++i) {
        if (!IsDigit(h[i]))
            return false;
        length = length * 10 + (h[i] - '0');
    }
    return true;
}

}  // namespace

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view prefix)
{
    if (bytes.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (bytes[i] != static_cast<std::uint8_t>(prefix[i]))
            return false;
    return true;
}

std::string FindSnapshotWram(std::span<const std::uint8_t> snapshot, std::uint64_t& wramOffset)
{
    const auto& s = snapshot;
    if (!StartsWith(s, kSnapshotMagic) || s.size() < kSignatureSize || !IsDigit(s[9])
        || !IsDigit(s[10]) || !IsDigit(s[11]) || !IsDigit(s[12]) || s[13] != '\n')
        return "The Snes9x snapshot's signature line is damaged.";
    const int version
        = (s[9] - '0') * 1000 + (s[10] - '0') * 100 + (s[11] - '0') * 10 + s[12] - '0';
    if (version > kNewestSnapshotVersion)
        return "The Snes9x snapshot is of version " + std::to_string(version)
            + "; this editor reads versions up to " + std::to_string(kNewestSnapshotVersion) + ".";
    bool found = false;
    std::size_t after = 0;  // how many of the blocks that must follow RAM were seen
    std::string name;
    std::uint64_t length = 0;
    for (std::uint64_t pos = kSignatureSize; pos < s.size();) {
        const bool header = s.size() - pos >= kBlockHeaderSize
            && ReadBlockHeader(s.subspan(pos, kBlockHeaderSize), name, length);
        const bool required = found && after < kBlocksAfterRam.size();
        if (!header) {
            // Snes9x ignores bytes after the blocks it requires, not before them.
            if (found && !required)
                break;
            return "The Snes9x snapshot is damaged: the block header " + At(pos) + " is not valid.";
        }
        if (required && name != kBlocksAfterRam[after])
            return "The Snes9x snapshot is damaged: its " + std::string(kBlocksAfterRam[after])
                + " block is missing " + At(pos) + ".";
        after += required ? 1 : 0;
        const std::uint64_t data = pos + kBlockHeaderSize;
        if (length > s.size() - data)
            return "The Snes9x snapshot is damaged: its " + name + " block " + At(pos)
                + " runs past the end of the state.";
        if (name == "RAM" && !found) {
            if (length != kWramSize)
                return "The Snes9x snapshot's RAM block is " + std::to_string(length)
                    + " bytes long instead of " + std::to_string(kWramSize) + ".";
            wramOffset = data;
            found = true;
        }
        pos = data + length;
    }
    if (!found)
        return "The Snes9x snapshot has no RAM block, so it holds no work RAM.";
    if (after < kBlocksAfterRam.size())
        return "The Snes9x snapshot is cut short: it ends before its "
            + std::string(kBlocksAfterRam[after]) + " block.";
    return {};
}

std::string FindContainerCore(
    std::span<const std::uint8_t> container, std::uint64_t& coreOffset, std::uint64_t& coreSize)
{
    const auto& c = container;
    if (!StartsWith(c, kContainerMagic) || c.size() < kContainerHeaderSize)
        return "The RetroArch state is damaged: it ends inside its header.";
    if (c[7] != 1)
        return "The RetroArch state container is of version " + std::to_string(c[7])
            + "; this editor reads version 1.";
    // Each block's data is padded to a multiple of 8 bytes.
    for (std::uint64_t pos = kContainerHeaderSize; pos < c.size();) {
        if (c.size() - pos < kContainerBlockHeaderSize)
            return "The RetroArch state is damaged: it ends inside a block header " + At(pos) + ".";
        const auto id = c.subspan(pos, 4);
        const std::uint64_t length = c[pos + 4] | (c[pos + 5] << 8) | (c[pos + 6] << 16)
            | (std::uint64_t{c[pos + 7]} << 24);
        const std::uint64_t data = pos + kContainerBlockHeaderSize;
        if (length > c.size() - data)
            return "The RetroArch state is damaged: its \"" + Printable(id) + "\" block " + At(pos)
                + " runs past the end of the state.";
        if (StartsWith(id, "MEM ")) {
            if (length == 0)
                return "The RetroArch state is damaged: its \"MEM \" block " + At(pos)
                    + " is empty.";
            coreOffset = data;
            coreSize = length;
            return {};
        }
        if (StartsWith(id, "END "))
            break;
        pos = data + (length + 7) / 8 * 8;
    }
    return "The RetroArch state holds no core data (it has no \"MEM \" block).";
}

}  // namespace valdane::storage
