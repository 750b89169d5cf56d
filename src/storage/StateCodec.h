#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "storage/StateKinds.h"

namespace valdane::storage {

// Save states of every emulator but ZSNES, in memory: recognised, decompressed to their plain bytes
// and compressed again after an edit. Nothing here touches a file.

// How a file holds its state, as found by DecodeState; EncodeState needs it to write the file
// back in the same form.
struct StateFormat
{
    StateKind kind = StateKind::Snes9x;
    std::uint32_t rzipChunkSize = 0;  // the file's own chunk size; 0 unless RZIP
    std::uint64_t wramOffset = 0;  // where work RAM byte 0 lies in the plain bytes
    // A core that compresses its own data (Mesen-S): the plain bytes are that data inflated, and
    // these keep the file's bytes around it as they were.
    std::vector<std::uint8_t> before;  // up to its two sizes
    std::vector<std::uint8_t> after;  // after its data and padding
    std::uint64_t room = 0;  // for its compressed data and padding
    bool operator==(const StateFormat&) const = default;
};

inline constexpr std::size_t kWramSize = 0x20000;
// Real states are below 1 MiB. The bound keeps a crafted file from making the editor allocate
// without limit while it decompresses.
inline constexpr std::uint64_t kMaxDecodedSize = 16u << 20;
// IsEncodedState needs no more than this many bytes from the start of a file.
inline constexpr std::size_t kEncodedHeadSize = 32;

// True when the file starts like a gzip stream, an RZIP stream, a RetroArch state container or
// the state of a core with a mark of its own, or has the exact size of one without; every other
// file is read as a ZSNES state.
bool IsEncodedState(std::span<const std::uint8_t> head, std::uint64_t fileSize);

struct DecodedState
{
    StateFormat format;
    std::vector<std::uint8_t> plain;
};

// The decoded state, or the reason it cannot be read, in words for the user.
std::variant<DecodedState, std::string> DecodeState(std::span<const std::uint8_t> file);

// The file bytes for plain bytes of the length and layout DecodeState found, or the reason in
// words. Work RAM may have changed; nothing that gives the layout may have.
std::variant<std::vector<std::uint8_t>, std::string> EncodeState(
    const StateFormat& format, std::span<const std::uint8_t> plain);

// The refusal to save a Mesen-S state whose data, compressed anew, no longer fits where its file
// kept the old: the file's length and everything after the data stay as they were.
inline constexpr std::string_view kNoRoomError
    = "The edited Mesen-S state no longer fits in the room its file gives it.";

// The refusal for a RetroArch state whose core data carries no mark the editor knows.
inline constexpr std::string_view kOtherCoreError
    = "RetroArch state of another core: this editor reads the states of the Snes9x, Snes9x 2010, "
      "Snes9x 2005, bsnes-mercury, bsnes 115 and Mesen-S cores";

}  // namespace valdane::storage
