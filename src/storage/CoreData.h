#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "storage/MesenLayout.h"
#include "storage/StateKinds.h"

namespace valdane::storage {

// The core's own data inside a state, once any compression and container are peeled off: which
// emulator wrote it, told from its first bytes and its size alone (no ROM needed), and where its
// work RAM lies.

struct CoreLayout
{
    Core core = Core::Zsnes;
    // In the core data; for Mesen-S, in its data once inflated.
    std::uint64_t wramOffset = 0;
    MesenFrame mesen;  // Mesen-S only
};

// Every release of ZSNES starts its states with this text.
inline constexpr std::string_view kZsnesMagic = "ZSNES Save State File";

// IsEncodedState needs no more than this many bytes from the start of a file.
inline constexpr std::size_t kMarkSize = 32;

// True when the bytes carry the mark of a state other than ZSNES's: a magic of their own, or the
// exact size of Snes9x 2005's raw structures. A file without one is read as a ZSNES state.
bool HasCoreMark(std::span<const std::uint8_t> head, std::uint64_t size);

// True when the bytes start with ZSNES's own mark. A file that has neither this nor another
// emulator's mark is read as a ZSNES state only because nothing else fits.
bool HasZsnesMark(std::span<const std::uint8_t> head);

// The layout of core data, or the reason it cannot be read; `unmarked` is the reason for data that
// carries no mark the editor knows. A Mesen-S state is only framed here, not inflated.
std::string ReadCoreLayout(
    std::span<const std::uint8_t> core, std::string_view unmarked, CoreLayout& layout);

}  // namespace valdane::storage
