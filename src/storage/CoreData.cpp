/*
 * Works out which emulator core wrote a save state and where its work RAM lies. States that carry
 * a magic are sent to the reader for that format. A Snes9x 2005 state has no magic, so it is known
 * only by its exact total size, and only when it does not start with the ZSNES magic. HasCoreMark
 * makes the same choice from a header and a size, so it agrees with what ReadCoreLayout will
 * accept.
 */
#include "storage/CoreData.h"

#include "storage/BsnesLayout.h"
#include "storage/StateLayout.h"

namespace valdane::storage {

namespace {

// Snes9x 2005 copies its structures raw: no magic and no version, and the core refuses any other
// size. Work RAM lies after the CPU, PPU and DMA structures and video RAM.
struct RawSize
{
    std::uint64_t size;
    Core core;
};
// Matched by exact equality, so each size must stay distinct; the first match wins.
constexpr RawSize kRawSizes[] = {
    {562192, Core::Snes9x2005    },
    {564544, Core::Snes9x2005Plus},
};
constexpr std::uint64_t kSnes9x2005Wram = 0x10C4C;

const RawSize* RawSizeOf(std::uint64_t size)
{
    for (const RawSize& raw : kRawSizes)
        if (raw.size == size)
            return &raw;
    return nullptr;
}

bool HasMagic(std::span<const std::uint8_t> head)
{
    return StartsWith(head, kSnapshotMagic) || StartsWith(head, kBsnesMagic)
        || StartsWith(head, kMesenMagic);
}

}  // namespace

bool HasCoreMark(std::span<const std::uint8_t> head, std::uint64_t size)
{
    // A raw state has no magic of its own, so a matching size counts only when the head is not a
    // ZSNES state.
    return HasMagic(head) || (RawSizeOf(size) && !StartsWith(head, kZsnesMagic));
}

bool HasZsnesMark(std::span<const std::uint8_t> head)
{
    return StartsWith(head, kZsnesMagic);
}

std::string ReadCoreLayout(
    std::span<const std::uint8_t> core, std::string_view unmarked, CoreLayout& layout)
{
    // Cleared first so that no field from an earlier call is left behind when reading fails.
    layout = {};
    if (StartsWith(core, kSnapshotMagic)) {
        layout.core = Core::Snes9x;
        return FindSnapshotWram(core, layout.wramOffset);
    }
    if (StartsWith(core, kBsnesMagic))
        return FindBsnesWram(core, layout.core, layout.wramOffset);
    if (StartsWith(core, kMesenMagic)) {
        layout.core = Core::MesenS;
        return ReadMesenFrame(core, layout.mesen);
    }
    if (const RawSize* raw = RawSizeOf(core.size()); raw && !StartsWith(core, kZsnesMagic)) {
        layout.core = raw->core;
        layout.wramOffset = kSnes9x2005Wram;
        return {};
    }
    // No format matched, so the caller's own message for an unmarked state becomes the error.
    return std::string(unmarked);
}

}  // namespace valdane::storage
