#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace valdane::storage {

// The block structure of Snes9x snapshots and RetroArch state containers. Each Find function
// returns an empty string when it found what it looks for, otherwise the reason in words.

inline constexpr std::string_view kSnapshotMagic = "#!s9xsnp:";
inline constexpr std::string_view kContainerMagic = "RASTATE";
// The newest snapshot version whose block layout this editor knows.
inline constexpr int kNewestSnapshotVersion = 12;

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view prefix);

// Walks a snapshot's block headers to its RAM block; wramOffset is where that block's data begins.
// The blocks after it are walked too, so a snapshot cut short is refused.
std::string FindSnapshotWram(std::span<const std::uint8_t> snapshot, std::uint64_t& wramOffset);

// Walks a RetroArch container's blocks to the core's data (the "MEM " block).
std::string FindContainerCore(
    std::span<const std::uint8_t> container, std::uint64_t& coreOffset, std::uint64_t& coreSize);

}  // namespace valdane::storage
