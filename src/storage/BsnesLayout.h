#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "storage/StateKinds.h"

namespace valdane::storage {

// The serializer states of the bsnes cores: bsnes-mercury (v094's serializer, version 27, in three
// profiles) and bsnes 115. Both start with "BST1"; the next 32 bits are mercury's version or bsnes
// 115's own total size. Neither says how much cartridge RAM it holds, which lies before work RAM:
// it is the total size less the size of the same state without any.

inline constexpr std::string_view kBsnesMagic = "BST1";

// Which core wrote the state and where its work RAM lies, or the reason it cannot be read.
std::string FindBsnesWram(
    std::span<const std::uint8_t> core, Core& which, std::uint64_t& wramOffset);

}  // namespace valdane::storage
