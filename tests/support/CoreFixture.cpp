/*
 * Builds other cores' save states byte by byte. Each builder starts from a salted position
 * pattern, writes the core's mark, header fields and size at fixed offsets, then copies the 128
 * KiB work RAM to its known place, moved by any cartridge RAM. The bsnes and Snes9x 2005 builders
 * and MesenImage check the work RAM's size before writing anything; Snes9x2010Snapshot leaves that
 * check to SnapshotImage. MesenImage keeps the inflated data built by its constructor and the
 * settings from its chained setters, and Bytes() assembles them anew on each call.
 */
#include "support/CoreFixture.h"

#include <algorithm>
#include <stdexcept>
#include <zlib.h>

#include "support/SnapshotFixture.h"
#include "support/StateFixture.h"

namespace valdane::fixture {

namespace {

constexpr std::size_t kWram = 0x20000;

// Byte i is Pattern(i + salt), so each builder's filler starts at its own point of the pattern
// instead of repeating another's.
std::vector<std::uint8_t> Filler(std::size_t size, std::size_t salt)
{
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = StateImage::Pattern(i + salt);
    return data;
}

// Overwrites four existing bytes, low byte first, with no bounds check: 0x000400 at 3 becomes 00
// 04 00 00 at offsets 3 to 6.
void PutLe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void AppendLe32(std::vector<std::uint8_t>& b, std::uint32_t value)
{
    b.resize(b.size() + 4);
    PutLe32(b, b.size() - 4, value);
}

// Overwrites in place without resizing and copies no terminating zero, so the text must already
// fit inside b.
void Put(std::vector<std::uint8_t>& b, std::size_t at, std::string_view text)
{
    std::copy(text.begin(), text.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

void Put(std::vector<std::uint8_t>& b, std::size_t at, std::span<const std::uint8_t> bytes)
{
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

void CheckWram(std::span<const std::uint8_t> wram)
{
    if (wram.size() != kWram)
        throw std::invalid_argument("work RAM is 128 KiB");
}

}  // namespace

std::vector<std::uint8_t> BsnesMercuryState(const MercuryProfile& profile,
    std::span<const std::uint8_t> wram, std::size_t cartridgeRam, std::uint32_t version)
{
    CheckWram(wram);
    auto b = Filler(profile.size + cartridgeRam, 0x2A);
    Put(b, 0, "BST1");
    PutLe32(b, 4, version);
    Put(b, 8, "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
    std::fill(b.begin() + 0x48, b.begin() + 0x248, 0);  // the description
    // The 16-byte name field is zeroed first so a shorter name, such as Accuracy's eight letters,
    // leaves zeros after it.
    std::fill(b.begin() + 0x248, b.begin() + 0x258, 0);
    Put(b, 0x248, profile.name);
    // Cartridge RAM lies before work RAM: Balanced with 0x2000 bytes of it puts work RAM at 0x2AA3
    // + 0x2000 = 0x4AA3 in a 384,040-byte file.
    Put(b, kMercuryWram + cartridgeRam, wram);
    return b;
}

std::vector<std::uint8_t> Bsnes115State(std::span<const std::uint8_t> wram,
    std::size_t cartridgeRam, bool fastPpu, std::string_view version)
{
    CheckWram(wram);
    const std::size_t size = (fastPpu ? 282231 : 287612) + cartridgeRam;
    auto b = Filler(size, 0x115);
    Put(b, 0, "BST1");
    // The size field counts the whole file, cartridge RAM included: the fast PPU with 0x2000 gives
    // 282,231 + 8,192 = 290,423.
    PutLe32(b, 4, static_cast<std::uint32_t>(size));
    std::fill(b.begin() + 8, b.begin() + 0x218, 0);  // version and description
    Put(b, 8, version);
    b[0x218] = 1;  // synchronize
    b[0x219] = fastPpu ? 1 : 0;
    Put(b, kBsnes115Wram + cartridgeRam, wram);
    return b;
}

std::vector<std::uint8_t> Snes9x2005State(std::span<const std::uint8_t> wram, bool plus)
{
    CheckWram(wram);
    auto b = Filler(plus ? 564544 : 562192, plus ? 0x2005 : 0x205);
    b[0] = 0;  // the CPU structure, not a mark
    Put(b, kSnes9x2005Wram, wram);
    return b;
}

std::vector<std::uint8_t> Snes9x2010Snapshot(std::span<const std::uint8_t> wram)
{
    SnapshotImage image(wram);
    image.Version(10).Block("NAM").data = {0};
    // Smaller blocks before RAM than 1.63's (2,861 bytes instead of 2,868), and larger after it.
    image.Block("CPU").data.resize(49);
    image.Block("SND").data.resize(image.Block("SND").data.size() + 3065);
    const auto bytes = image.Bytes();
    // The 14-byte signature, NAM's 12 bytes, and CPU, REG, PPU, DMA and VRA with their 11-byte
    // headers come to 68,478; RAM's own header puts its data at 68,489 = 0x10B89. A change to
    // SnapshotImage's blocks makes this throw.
    if (bytes.size() != 826458 || image.WramOffset() != kSnes9x2010Wram)
        throw std::logic_error("the Snes9x 2010 snapshot has another layout");
    return bytes;
}

MesenImage::MesenImage(std::span<const std::uint8_t> wram)
{
    CheckWram(wram);
    auto& d = m_inflated;
    AppendLe32(d, 36);  // the CPU's block
    const auto cpu = Filler(36, 0x36);
    d.insert(d.end(), cpu.begin(), cpu.end());
    // Counts the register-count word, the 14 registers, the work RAM's length word, the work RAM
    // and 20 bytes after it; work RAM thus starts at 4 + 36 + 4 + 4 + 14 + 4 = 66 = kMesenWram.
    AppendLe32(d, 4 + 14 + 4 + kWram + 20);  // the memory manager's block
    AppendLe32(d, 14);
    const auto registers = Filler(14, 0x14);
    d.insert(d.end(), registers.begin(), registers.end());
    AppendLe32(d, kWram);
    d.insert(d.end(), wram.begin(), wram.end());
    const auto rest = Filler(20 + 0x12000, 0x3E5);  // the memory manager's rest, PPU, DMA...
    d.insert(d.end(), rest.begin(), rest.end());
    AppendLe32(d, 0x2000);  // the cartridge's RAM
    const auto cartridge = Filler(0x2000, 0xCA7);
    d.insert(d.end(), cartridge.begin(), cartridge.end());
}

MesenImage& MesenImage::RomName(std::string_view name)
{
    m_romName = name;
    return *this;
}

MesenImage& MesenImage::Format(std::uint32_t format)
{
    m_format = format;
    return *this;
}

MesenImage& MesenImage::GameBoy(bool on)
{
    m_gameBoy = on;
    return *this;
}

// Also turns off the doubled default size; 0 pads nothing, since Bytes() only ever grows the
// buffer.
MesenImage& MesenImage::PaddedTo(std::size_t size)
{
    m_paddedTo = size;
    m_defaultPadding = false;
    return *this;
}

std::size_t MesenImage::SizesAt() const
{
    // The 56 fixed header bytes end with the name's length and the name follows, so the default
    // 18-letter name puts the sizes at 74.
    return 56 + m_romName.size();
}

std::vector<std::uint8_t> MesenImage::Bytes() const
{
    std::vector<std::uint8_t> b(SizesAt());
    Put(b, 0, "MSS");
    PutLe32(b, 3, 0x000400);  // 0.4.0
    PutLe32(b, 7, m_format);
    Put(b, 11, "0123456789ABCDEF0123456789ABCDEF01234567");
    b[51] = m_gameBoy ? 1 : 0;
    PutLe32(b, 52, static_cast<std::uint32_t>(m_romName.size()));
    Put(b, 56, m_romName);
    const auto stream = Zlib(m_inflated, 1);
    AppendLe32(b, static_cast<std::uint32_t>(m_inflated.size()));
    AppendLe32(b, static_cast<std::uint32_t>(stream.size()));
    b.insert(b.end(), stream.begin(), stream.end());
    // The core announces about twice its first state's size, in KiB steps.
    const std::size_t padded = m_defaultPadding ? (2 * b.size() + 1023) / 1024 * 1024 : m_paddedTo;
    // Padding never truncates: a 3,000-byte image pads to (6,000 + 1,023) / 1,024 × 1,024 = 6,144,
    // while a PaddedTo size below the built size leaves it as it is.
    if (padded > b.size())
        b.resize(padded, 0);
    return b;
}

std::vector<std::uint8_t> Zlib(std::span<const std::uint8_t> plain, int level)
{
    // compressBound gives room for any input; compress2 writes the real length back and the vector
    // shrinks to it, throwing on any status but Z_OK.
    uLongf length = compressBound(plain.size());
    std::vector<std::uint8_t> out(length);
    if (compress2(out.data(), &length, plain.data(), plain.size(), level) != Z_OK)
        throw std::runtime_error("compress2");
    out.resize(length);
    return out;
}

}  // namespace valdane::fixture
