#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace valdane::storage {

// The compressed wrappers save states come in, all zlib's deflate: gzip (Snes9x), RZIP
// (RetroArch) and a bare zlib stream (inside a Mesen-S state). Each function returns an empty
// string on success, otherwise the reason in words. No output grows past kMaxDecodedSize: a small
// crafted file cannot exhaust memory.

inline constexpr std::string_view kGzipMagic = "\x1F\x8B";
inline constexpr std::string_view kRzipMagic = "#RZIPv";  // then the version byte and '#'
inline constexpr std::size_t kRzipHeaderSize = 20;
inline constexpr std::uint32_t kRzipDefaultChunkSize = 131072;
// Deflate never packs more than 1032 plain bytes into one byte, so no compressed data holds more
// than this many times its own size; a size that claims more is false.
inline constexpr std::uint64_t kMaxDeflateRatio = 1032;

// One or more gzip members, nothing after them.
std::string Gunzip(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& plain);
// One gzip member at zlib's default level.
std::string Gzip(std::span<const std::uint8_t> plain, std::vector<std::uint8_t>& file);

// The 20-byte header ("#RZIPv", version 1, '#', LE u32 chunk size, LE u64 plain size), then
// chunks of a LE u32 length and an independent zlib stream of at most chunkSize plain bytes.
std::string Unrzip(
    std::span<const std::uint8_t> file, std::vector<std::uint8_t>& plain, std::uint32_t& chunkSize);
// Chunks of chunkSize plain bytes (the last may be shorter) at level 6, as RetroArch writes them.
std::string Rzip(
    std::span<const std::uint8_t> plain, std::uint32_t chunkSize, std::vector<std::uint8_t>& file);

// One zlib stream that must inflate to exactly plain.size() bytes and end with its input. The
// reason, if not, reads on from "The state is damaged: ".
std::string Inflate(std::span<const std::uint8_t> stream, std::span<std::uint8_t> plain);
// One zlib stream at the given level.
std::string Deflate(
    std::span<const std::uint8_t> plain, int level, std::vector<std::uint8_t>& stream);

}  // namespace valdane::storage
