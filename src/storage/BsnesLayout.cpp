#include "storage/BsnesLayout.h"

#include <bit>

#include "storage/StateCodec.h"

namespace valdane::storage {

namespace {

struct Profile
{
    std::string_view name;  // as the state spells it at 0x248
    Core core;
    std::uint64_t size;  // of a state without cartridge RAM
};
constexpr std::uint32_t kMercuryVersion = 27;
constexpr Profile kMercuryProfiles[] = {
    {"Accuracy",    Core::BsnesMercuryAccuracy,    289684},
    {"Balanced",    Core::BsnesMercuryBalanced,    375848},
    {"Performance", Core::BsnesMercuryPerformance, 320941},
};
constexpr std::size_t kMercuryProfileAt = 0x248;
constexpr std::size_t kMercuryProfileSize = 16;
constexpr std::uint64_t kMercuryWram = 0x2AA3;

constexpr std::string_view kBsnesVersion = "115.1";
constexpr std::size_t kBsnesVersionAt = 8;
constexpr std::size_t kBsnesVersionSize = 16;
constexpr std::size_t kFastPpuAt = 0x219;
// The fast PPU keeps less state, after work RAM; the core refuses a state of the other setting.
constexpr std::uint64_t kBsnesSize[] = {287612, 282231};  // by the fast-PPU flag
constexpr std::uint64_t kBsnesWram = 0x284;

constexpr bool HoldWorkRam()
{
    for (const Profile& p : kMercuryProfiles)
        if (p.size < kMercuryWram + kWramSize)
            return false;
    return kBsnesSize[0] >= kBsnesWram + kWramSize && kBsnesSize[1] >= kBsnesWram + kWramSize;
}
static_assert(HoldWorkRam(), "a state without cartridge RAM still holds all of work RAM");

// A state's size field is no smaller than its work RAM; a serializer version is a small number.
constexpr std::uint32_t kLargestVersion = 0xFFFF;

std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// Text of a fixed-size, zero-padded field, as a message may show it.
std::string FieldText(std::span<const std::uint8_t> field)
{
    std::string text;
    for (std::uint8_t c : field) {
        if (c == 0)
            break;
        text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    return text;
}

// Cartridges have no RAM or a power of two of at least 1 KiB; anything else means the state is
// longer or shorter than the layout the editor knows, and work RAM would be looked for elsewhere.
std::string CartridgeRam(
    std::string_view what, std::uint64_t size, std::uint64_t bare, std::uint64_t& ram)
{
    if (size < bare)
        return "The " + std::string(what) + " state is " + std::to_string(size)
            + " bytes long, shorter than the " + std::to_string(bare) + " of its layout.";
    ram = size - bare;
    if (ram != 0 && (ram < 1024 || !std::has_single_bit(ram)))
        return "The " + std::string(what) + " state is " + std::to_string(size)
            + " bytes long, which leaves " + std::to_string(ram) + (ram == 1 ? " byte" : " bytes")
            + " of cartridge RAM beyond the " + std::to_string(bare)
            + " of its layout, a size no cartridge has.";
    return {};
}

std::string FindMercuryWram(
    std::span<const std::uint8_t> core, Core& which, std::uint64_t& wramOffset)
{
    if (core.size() < kMercuryProfileAt + kMercuryProfileSize)
        return "The bsnes-mercury state is damaged: it ends inside its header.";
    const std::string profile = FieldText(core.subspan(kMercuryProfileAt, kMercuryProfileSize));
    for (const Profile& p : kMercuryProfiles) {
        if (p.name != profile)
            continue;
        std::uint64_t ram = 0;
        if (std::string error = CartridgeRam("bsnes-mercury " + profile, core.size(), p.size, ram);
            !error.empty())
            return error;
        which = p.core;
        wramOffset = kMercuryWram + ram;
        return {};
    }
    return "The bsnes-mercury state is of the profile \"" + profile
        + "\"; this editor reads the Accuracy, Balanced and Performance profiles.";
}

std::string FindBsnes115Wram(std::span<const std::uint8_t> core, std::uint64_t& wramOffset)
{
    const std::string version = FieldText(core.subspan(kBsnesVersionAt, kBsnesVersionSize));
    if (version != kBsnesVersion)
        return "bsnes " + version + " state: this editor reads bsnes 115 states";
    const std::uint8_t fastPpu = core[kFastPpuAt];
    if (fastPpu > 1)
        return "The bsnes 115 state is damaged: its fast-PPU flag is " + std::to_string(fastPpu)
            + ".";
    std::uint64_t ram = 0;
    if (std::string error = CartridgeRam("bsnes 115", core.size(), kBsnesSize[fastPpu], ram);
        !error.empty())
        return error;
    wramOffset = kBsnesWram + ram;
    return {};
}

}  // namespace

std::string FindBsnesWram(
    std::span<const std::uint8_t> core, Core& which, std::uint64_t& wramOffset)
{
    if (core.size() < kFastPpuAt + 1)
        return "The bsnes state is damaged: it ends inside its header.";
    const std::uint32_t field = Le32(core, 4);
    if (field == kMercuryVersion)
        return FindMercuryWram(core, which, wramOffset);
    if (field == core.size()) {
        which = Core::Bsnes115;
        return FindBsnes115Wram(core, wramOffset);
    }
    if (field <= kLargestVersion)
        return "bsnes state of serializer version " + std::to_string(field)
            + ": this editor reads bsnes-mercury's version " + std::to_string(kMercuryVersion)
            + " and bsnes 115 states";
    return "The bsnes state is damaged: it gives its size as " + std::to_string(field)
        + " bytes but holds " + std::to_string(core.size()) + ".";
}

}  // namespace valdane::storage
