#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace valdane::storage {

// Save states of Snes9x and of RetroArch's Snes9x core, in memory: recognised, decompressed to
// their plain bytes and compressed again after an edit. Nothing here touches a file.

enum class Compression { None, Gzip, Rzip };

// How a file holds its state, as found by DecodeState; EncodeState needs it to write the file
// back in the same form.
struct StateFormat
{
    std::string_view name;  // "snes9x", "snes9x-gzip", "snes9x-rzip", "retroarch-snes9x", ...
    Compression compression = Compression::None;
    std::uint32_t rzipChunkSize = 0;  // the file's own chunk size; 0 unless Rzip
    std::uint64_t wramOffset = 0;  // where work RAM byte 0 lies in the plain bytes
    bool operator==(const StateFormat&) const = default;
};

inline constexpr std::size_t kWramSize = 0x20000;
// Real states are below 1 MiB. The bound keeps a crafted file from making the editor allocate
// without limit while it decompresses.
inline constexpr std::uint64_t kMaxDecodedSize = 16u << 20;
// IsEncodedState needs no more than this many bytes from the start of a file.
inline constexpr std::size_t kEncodedHeadSize = 16;

// True when the file starts like a gzip stream, an RZIP stream, a Snes9x snapshot or a RetroArch
// state container; every other file is read as a ZSNES state.
bool IsEncodedState(std::span<const std::uint8_t> head);

struct DecodedState
{
    StateFormat format;
    std::vector<std::uint8_t> plain;
};

// The decoded state, or the reason it cannot be read, in words for the user.
std::variant<DecodedState, std::string> DecodeState(std::span<const std::uint8_t> file);

// The file bytes for plain bytes of the length and layout DecodeState found, or the reason in
// words. Work RAM may have changed; the block headers must not have.
std::variant<std::vector<std::uint8_t>, std::string> EncodeState(
    const StateFormat& format, std::span<const std::uint8_t> plain);

// The refusal for a RetroArch state that does not hold a Snes9x snapshot.
inline constexpr std::string_view kOtherCoreError
    = "RetroArch state of another core: this editor reads the Snes9x core's states";

}  // namespace valdane::storage
