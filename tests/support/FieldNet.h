// Where each saved control's value lies in the file, written by hand from the game's layout and
// never taken from the editor's own tables: the net the field tests and the load fuzzer check the
// editor against.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "support/StateFixture.h"

namespace valdane::fixture {

enum class Shows {
    Number,  // decimal text of the byte or word
    Entry,  // a list entry standing for a code
    Switch,  // a caption standing for a byte: "Enabled" 0xFF, anything else "Disabled"
    Grant,  // a box never read; ticked, the save writes `grant`
    Always,  // no control: every save writes `grant`
};

// A list entry and the code it stands for; one for the load, one for the save.
struct Pick
{
    int entry, code;
};

struct NetRow
{
    std::string_view control;
    std::uint32_t offset;  // in a record: from the record's base
    int width;
    Shows shows;
    Pick load = {}, save = {};  // Entry rows; in a record, both move with the slot (entry + slot)
    std::vector<int> grant = {};  // Grant and Always rows: the bytes a save writes
};

// A record's fields, for every slot; each slot's weapon list is a single control of the world rows.
std::span<const NetRow> RecordNet();
// Every other field, at its file offset.
std::span<const NetRow> WorldNet();
// Saved controls that are no field of their own: the tech and item grants and the item blanking
// (tested by what they write), the Epoch (its words are copied, not shown), the pendant description
// and the money box (they follow another control).
std::span<const std::string_view> NotInTheNet();

inline constexpr int kNetSlots = kRecordCount;

// One element of the window and the file: a record row in one slot, or a world row.
struct NetPlace
{
    const NetRow* row;
    int element;  // the slot for a record's rows, -1 for a single control
    std::uint32_t offset;  // in the file
    int shift;  // what a record's list entries and codes move by: the slot
};

// Every record row in every slot (row by row), then the world rows.
std::vector<NetPlace> NetPlaces();

}  // namespace valdane::fixture
