// One row per field of the save state, serving both directions: the load reads and shows the
// rows, the save turns the same rows into its plan. What is not a plain field (the identity check,
// the Epoch group, the grants' ranges) is a named function beside its table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gamedata/SavePlan.h"
#include "storage/StateFile.h"
#include "ui/Surface.h"

namespace valdane::gamedata {

using ui::Ctl;

enum class Width : std::uint8_t { Byte = 1, Word = 2 };

// How a stored value meets its control.
enum class Conv : std::uint8_t {
    ByteText,  // a byte as decimal text; saved from the text, which must be a whole number 0..255
    WordText,  // a word as unsigned decimal text; saved by the word writer once the file is closed
    ListCode,  // a list whose entries stand for codes; no selection keeps the stored byte
    Switch,  // a button whose caption is its state; its byte is written as a 16-bit value, so the
             // byte after it is cleared too
    Grant,  // a check box never read from the file: ticked, it writes the row's values
    Always,  // no control: every save writes the row's values
};

// Runs of codes standing for runs of list entries: code firstCode + k is entry firstIndex + k.
struct CodeRun
{
    int firstCode, lastCode, firstIndex;
};

// A list's codes. A stored code of no entry selects `other` (-1: no selection); an entry of no
// code writes nothing.
struct CodeTable
{
    std::span<const CodeRun> runs;
    int other = -1;
};

constexpr std::optional<int> IndexForCode(const CodeTable& table, int code)
{
    for (const CodeRun& run : table.runs)
        if (code >= run.firstCode && code <= run.lastCode)
            return run.firstIndex + (code - run.firstCode);
    return std::nullopt;
}

constexpr std::optional<int> CodeForIndex(const CodeTable& table, int index)
{
    for (const CodeRun& run : table.runs)
        if (index >= run.firstIndex && index <= run.firstIndex + (run.lastCode - run.firstCode))
            return run.firstCode + (index - run.firstIndex);
    return std::nullopt;
}

constexpr int EntryCount(const CodeTable& table)
{
    int count = 0;
    for (const CodeRun& run : table.runs)
        count = std::max(count, run.firstIndex + (run.lastCode - run.firstCode) + 1);
    return count;
}

// Each character has a weapon list of its own; a record's weapon row names this instead of a list.
inline constexpr Ctl kOwnWeaponList = Ctl::Count;
// The control of a row that has none (Conv::Always).
inline constexpr Ctl kNoControl = Ctl::Count;

struct Field
{
    std::uint32_t offset;  // within the region: a record's base, or 0 for absolute offsets
    Width width;
    Ctl ctl;
    Conv conv;
    const CodeTable* codes = nullptr;  // ListCode and Switch
    std::span<const int> values = {};  // Grant and Always: one value of the row's width each,
                                       // written at consecutive offsets
};

// The values a load read from one region, one per row that is read (0 for the others).
using FieldValues = std::vector<std::uint16_t>;

// A save writes the byte fields through one handle first, then the words.
enum class Pass { Bytes, Words };

// `element` is the slot for a record's rows, -1 for the single controls of the other regions.
[[nodiscard]] storage::Outcome ReadFields(storage::StateFile& file, std::uint32_t base,
    std::span<const Field> fields, FieldValues& values);
void ShowFields(
    ui::Surface& ui, int element, std::span<const Field> fields, const FieldValues& values);
void PlanFields(const ui::Surface& ui, int element, std::uint32_t base,
    std::span<const Field> fields, Pass pass, SavePlan& plan);

}  // namespace valdane::gamedata
