// One work RAM as every emulator's state holds it, and the edits a test makes on each, so that the
// other emulators' states can be held to what the editor does with a ZSNES state.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/StateFixture.h"
#include "ui/Surface.h"

namespace valdane::fixture {

struct FormatCase
{
    std::string format;  // the name the editor gives the file's kind
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> plain;  // the decoded bytes (for Mesen-S, its data inflated)
    std::size_t wramOffset;  // where the work RAM lies in them
};

// The work RAM of a ZSNES state image.
std::vector<std::uint8_t> WorkRamOf(const StateImage& zsnes);

// Snes9x (plain, gzip, RZIP), RetroArch (container, compressed or not, an older snapshot, a
// replay block) and every other core's states in each form, holding the given work RAM.
std::vector<FormatCase> FormatCases(std::span<const std::uint8_t> wram);

// The plain bytes with the given work RAM put in.
std::vector<std::uint8_t> WithWorkRam(const FormatCase& c, std::span<const std::uint8_t> wram);

// A broad set of edits: fields of several characters, lists, switches, grants and words.
void ApplyEdits(ui::Surface& ui);

// What the work RAM of `zsnes` holds after a load, ApplyEdits and a save.
std::vector<std::uint8_t> ZsnesWorkRamAfterEdits(const StateImage& zsnes);

}  // namespace valdane::fixture
