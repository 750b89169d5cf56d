/*
 * Builds Snes9x snapshots and the wrappers around them. SnapshotImage holds a signature line and
 * an ordered list of named blocks that callers resize, replace or remove before Bytes() writes
 * them, and WramOffset walks the same list so it follows those changes. RetroArchContainer puts
 * core data behind optional blocks in an 8-byte-aligned container, Gzipped and Rzipped compress
 * any bytes, and WorkRam gives a repeatable 128 KiB work RAM.
 */
#include "support/SnapshotFixture.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <zlib.h>

#include "support/StateFixture.h"

namespace valdane::fixture {

namespace {

constexpr std::size_t kWram = 0x20000;

std::vector<std::uint8_t> Filler(std::size_t size, std::size_t salt)
{
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = StateImage::Pattern(i + salt);
    return data;
}

std::vector<std::uint8_t> Text(std::string_view text)
{
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

void PutLe(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> WorkRam(unsigned seed)
{
    std::vector<std::uint8_t> wram(kWram);
    // A linear congruential generator: one multiply mixes the seed, then each byte takes bits 16
    // to 23 of the next state, so the same seed always gives the same bytes.
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& byte : wram) {
        x = x * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(x >> 16);
    }
    return wram;
}

SnapshotImage::SnapshotImage(std::span<const std::uint8_t> wram)
{
    if (wram.size() != kWram)
        throw std::invalid_argument("work RAM is 128 KiB");
    Version(12);
    const struct
    {
        const char* name;
        std::size_t size;
    } layout[] = {
        {"CPU", 56     },
        {"REG", 15     },
        {"PPU", 2573   },
        {"DMA", 224    },
        {"VRA", 0x10000},
        {"RAM", kWram  },
        {"SRA", 0x80000},
        {"FIL", 0x8000 },
        {"SND", 66560  },
        {"CTL", 122    },
        {"TIM", 39     },
    };
    // NAM comes first, then the table's blocks in order, each filled with the pattern salted by
    // its index times 977.
    m_blocks.push_back({"NAM", Text("Removed")});
    for (std::size_t i = 0; i < std::size(layout); ++i)
        m_blocks.push_back({layout[i].name, Filler(layout[i].size, i * 977)});
    // RAM's filler is replaced, so its data is exactly the given work RAM.
    Block("RAM").data.assign(wram.begin(), wram.end());
}

SnapshotImage& SnapshotImage::Version(int version, std::string_view romName)
{
    char line[32];
    // %04d zero-pads: version 10 gives #!s9xsnp:0010 and a newline, 14 bytes. An empty romName
    // leaves NAM unchanged.
    std::snprintf(line, sizeof line, "#!s9xsnp:%04d\n", version);
    m_signature = line;
    if (!romName.empty())
        Block("NAM").data = Text(romName);
    return *this;
}

SnapshotImage& SnapshotImage::Signature(std::string_view line)
{
    m_signature = line;
    return *this;
}

// Returns the first block of that name or throws; the reference points into m_blocks and is lost
// once blocks are added or removed.
SnapshotBlock& SnapshotImage::Block(std::string_view name)
{
    for (auto& block : m_blocks)
        if (block.name == name)
            return block;
    throw std::invalid_argument("no block " + std::string(name));
}

SnapshotImage& SnapshotImage::Remove(std::string_view name)
{
    // Drops every block of that name; a name not present changes nothing.
    std::erase_if(m_blocks, [&](const SnapshotBlock& b) { return b.name == name; });
    return *this;
}

std::vector<std::uint8_t> SnapshotImage::Bytes() const
{
    std::vector<std::uint8_t> out(m_signature.begin(), m_signature.end());
    for (const auto& block : m_blocks) {
        const std::size_t size = block.data.size();
        char header[16];
        // Each header is 11 bytes: three name characters, a colon, six size characters and a
        // colon, so SND's 66,560 bytes read SND:066560:. A long header keeps two dashes and puts
        // the size big-endian in characters 6 to 9.
        if (block.longHeader || size > 999999) {
            std::snprintf(header, sizeof header, "%.3s:------:", block.name.c_str());
            for (int i = 0; i < 4; ++i)
                header[6 + i] = static_cast<char>(size >> (24 - 8 * i));
        } else {
            std::snprintf(header, sizeof header, "%.3s:%06zu:", block.name.c_str(), size);
        }
        out.insert(out.end(), header, header + 11);
        out.insert(out.end(), block.data.begin(), block.data.end());
    }
    return out;
}

std::size_t SnapshotImage::WramOffset() const
{
    std::size_t offset = m_signature.size();
    for (const auto& block : m_blocks) {
        // Counting each header before the name check makes the result point at RAM's data, not its
        // header.
        offset += 11;
        if (block.name == "RAM")
            return offset;
        offset += block.data.size();
    }
    throw std::logic_error("the snapshot has no RAM block");
}

std::vector<std::uint8_t> RetroArchContainer(std::span<const std::uint8_t> coreData,
    const std::vector<ContainerBlock>& before, std::uint8_t version)
{
    std::vector<std::uint8_t> out{'R', 'A', 'S', 'T', 'A', 'T', 'E', version};
    auto add = [&](std::string_view id, std::span<const std::uint8_t> data) {
        out.insert(out.end(), id.begin(), id.end());
        PutLe(out, data.size(), 4);
        out.insert(out.end(), data.begin(), data.end());
        // Pads each block with zeros to a multiple of 8; with no blocks before it, MEM's data
        // starts at 8 + 4 + 4 = 16.
        out.resize((out.size() + 7) / 8 * 8, 0);
    };
    for (const auto& block : before)
        add(block.id, block.data);
    add("MEM ", coreData);
    add("END ", {});
    return out;
}

std::vector<std::uint8_t> Gzipped(std::span<const std::uint8_t> plain)
{
    z_stream z{};
    // 16 + MAX_WBITS makes zlib write a gzip header and trailer instead of a zlib one.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY)
        != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::vector<std::uint8_t> out(deflateBound(&z, plain.size()));
    z.next_in = const_cast<Bytef*>(plain.data());
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // deflateBound sizes the output for the whole input, so one Z_FINISH call completes; the
    // status is checked after deflateEnd so the stream is freed before any throw.
    const int status = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return out;
}

std::vector<std::uint8_t> Rzipped(std::span<const std::uint8_t> plain, std::uint32_t chunkSize)
{
    std::vector<std::uint8_t> out{'#', 'R', 'Z', 'I', 'P', 'v', 1, '#'};
    PutLe(out, chunkSize, 4);
    PutLe(out, plain.size(), 8);
    for (std::size_t pos = 0; pos < plain.size(); pos += chunkSize) {
        // Each chunk is compressed alone at level 6, after its compressed length: 12,000 bytes in
        // 5,000-byte chunks give chunks of 5,000, 5,000 and 2,000, and empty input gives the
        // header alone.
        const std::size_t n = std::min<std::size_t>(chunkSize, plain.size() - pos);
        uLongf length = compressBound(n);
        std::vector<std::uint8_t> chunk(length);
        if (compress2(chunk.data(), &length, plain.data() + pos, n, 6) != Z_OK)
            throw std::runtime_error("compress2");
        PutLe(out, length, 4);
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(length));
    }
    return out;
}

}  // namespace valdane::fixture
