#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace valdane::fixture {

// Synthetic Snes9x snapshots and RetroArch states, built here byte by byte and compressed with
// zlib directly, so the tests of the editor's own codec do not rest on that codec.

// 128 KiB of work RAM, different for every seed.
std::vector<std::uint8_t> WorkRam(unsigned seed = 1);

struct SnapshotBlock
{
    std::string name;  // three characters
    std::vector<std::uint8_t> data;
    bool longHeader = false;  // "NNN:------:" with the length in bytes 6..9, as above 999,999
};

// A snapshot with the blocks Snes9x 1.63 writes for a plain cartridge, in its order and at its
// sizes (823,407 bytes, work RAM at 0x10B97). Every byte but the headers follows a position
// pattern, so a test sees any byte that moved.
class SnapshotImage
{
public:
    explicit SnapshotImage(std::span<const std::uint8_t> wram);

    // Older versions keep the cartridge's file name in NAM, which moves everything after it.
    SnapshotImage& Version(int version, std::string_view romName = {});
    SnapshotImage& Signature(std::string_view line);  // the whole first line, "\n" included
    std::vector<SnapshotBlock>& Blocks() { return m_blocks; }
    SnapshotBlock& Block(std::string_view name);
    SnapshotImage& Remove(std::string_view name);

    std::vector<std::uint8_t> Bytes() const;
    // Where RAM's data lies in Bytes().
    std::size_t WramOffset() const;

private:
    std::string m_signature;
    std::vector<SnapshotBlock> m_blocks;
};

struct ContainerBlock
{
    std::string id;  // four characters
    std::vector<std::uint8_t> data;
};

// A RetroArch state container: "RASTATE", version 1, the given blocks, then "MEM " with the
// core's data, then "END ". Each block's data is padded to 8 bytes.
std::vector<std::uint8_t> RetroArchContainer(std::span<const std::uint8_t> coreData,
    const std::vector<ContainerBlock>& before = {}, std::uint8_t version = 1);
inline constexpr std::size_t kContainerCoreOffset = 16;  // with no block before "MEM "

// zlib's gzip at its default level, as Snes9x writes its snapshots.
std::vector<std::uint8_t> Gzipped(std::span<const std::uint8_t> plain);
// RetroArch's RZIP: each chunk an independent zlib stream at level 6.
std::vector<std::uint8_t> Rzipped(
    std::span<const std::uint8_t> plain, std::uint32_t chunkSize = 131072);

}  // namespace valdane::fixture
