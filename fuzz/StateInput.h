#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/Controls.h"

namespace valdane::fuzz {

// How fuzz_state reads its input: a six-byte header, the edits, then the content of the file.
//
//   byte 0     bits 0-2 length mode, bits 3-4 fill, bit 5 intact identities, bit 6 Epoch present,
//              bit 7 one identity changed (byte 4)
//   bytes 1-2  length parameter, little-endian
//   byte 3     where the content goes in a filled file, and the seed of a plausible fill
//   byte 4     the changed identity: slot byte % 7 gets the value byte / 7
//   byte 5     bits 0-5 number of edits, bits 6-7 the form of the file (FileForm): 2 a Snes9x
//              snapshot, 3 a gzip'd one, anything else a ZSNES state
//   edits      five bytes each: op, target, arg, value (little-endian); TypeRaw adds a length byte
//              and that many characters
//   the rest   content of the file
//
// A short input still makes a file of a useful length: the length comes from the header and the
// content is repeated or laid over a fill, so lengths around and far above the minimum are common.
// Missing bytes read as zero, so every input decodes. A Snes9x snapshot takes its work RAM from
// the ZSNES file built that way, so the same editor offsets land on the same content.

enum class LengthMode : std::uint8_t {
    Exact,  // the content's own length, 0 bytes included
    AroundMinimum,  // minimum - 64 .. minimum + 63
    JustAbove,  // minimum .. minimum + 15
    JustBelow,  // minimum - 16 .. minimum - 1
    WellPast,  // minimum + 4 x parameter, up to about 0x50DE0
    EmulatorSize,  // 0x42000, what the emulator writes
    Short,  // below the minimum
    Above,  // minimum .. minimum + 0x1FFF
};

enum class Fill : std::uint8_t { Repeat, Pattern, Plausible, Zeros };

// ZSNES states are read and written in place; the others are decoded and written whole.
enum class FileForm : std::uint8_t { Zsnes, Snes9x, Snes9xGzip };

enum class Op : std::uint8_t {
    TypeText,  // a text of a kind (TextKind) into a text field
    TypeRaw,  // raw characters from the input into a text field
    PickList,  // a list index, out-of-range attempts included
    Tick,  // a check box value
    Press,  // a switch or button
    SelectTab,  // a tab, out-of-range attempts included
    ChangeOnDisk,  // another program changes the file (DiskChange)
    Save,
    Load,
    Answer,  // the answer to "the file changed on disk" (Overwrite, Reload, Cancel)
    Count
};

enum class TextKind : std::uint8_t {
    Empty,
    Letters,
    Negative,
    Huge,
    Fraction,
    Blanks,
    Byte,
    Word,
    HexOctal,
    Exponent,
    LeadingZeros,
    Signed,
    Count
};

enum class DiskChange : std::uint8_t { FlipByte, Shorten, Delete, Count };

struct Header
{
    LengthMode length = LengthMode::Exact;
    Fill fill = Fill::Repeat;
    bool intact = false;
    bool epoch = false;
    bool changeIdentity = false;
    std::uint16_t parameter = 0;
    std::uint8_t anchor = 0;
    std::uint8_t identity = 0;
    FileForm form = FileForm::Zsnes;
};

struct Edit
{
    Op op = Op::Save;
    std::uint8_t target = 0;
    std::uint8_t arg = 0;
    std::uint16_t value = 0;
    std::string raw;  // TypeRaw only
};

struct StateInput
{
    std::vector<std::uint8_t> file;
    std::vector<Edit> edits;
};

StateInput DecodeStateInput(std::span<const std::uint8_t> data);

// A fuzz_load input: the same header and content, no edits, always a ZSNES file (its form bits and
// edit count unused: the decoded forms are fuzz_state's and fuzz_formats'). Into `file`, whose
// memory is reused from input to input.
void DecodeStateFile(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& file);

// The inverse, for writing seed inputs (at most 63 edits).
std::vector<std::uint8_t> EncodeStateInput(
    const Header& header, const std::vector<Edit>& edits, std::span<const std::uint8_t> content);

// The smallest Snes9x snapshot the codec accepts, around the given 128 KiB of work RAM: the blocks
// before work RAM, RAM itself and two small ones after it. Small files keep the runs fast.
std::vector<std::uint8_t> SnapshotAround(std::span<const std::uint8_t> wram);

// The control elements an edit's target byte picks from (modulo their number): text fields for
// TypeText and TypeRaw, lists, check boxes, switches and buttons, tab strips.
struct Element
{
    ui::Ctl ctl;
    int index;
};
std::span<const Element> EditTargets(Op op);
std::uint8_t TargetOf(Op op, ui::Ctl ctl, int index = -1);

// Where a filled file takes the content: the start, the records, the inventory, the world values.
std::span<const std::uint32_t> Anchors();

}  // namespace valdane::fuzz
