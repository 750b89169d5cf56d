#pragma once

#include <cstdint>

#include "gamedata/CharacterTables.h"
#include "gamedata/Fields.h"

namespace valdane::gamedata {

// The party table: seven records of 0x50 bytes, Chrono first, Magus last.
constexpr std::uint32_t RecordBase(int slot)
{
    return 0x3213 + 0x50 * static_cast<std::uint32_t>(slot);
}
static_assert(RecordBase(6) == 0x33F3);

// The record's first byte names the character whose name and face it carries: the slot's own
// number while the record is intact.
inline constexpr std::uint32_t kIdentity = 0x00;

// 9,999,999 experience: three overlapping 16-bit writes, so the fourth byte ends as 0x00.
inline constexpr int kMaxExperience[] = {0x7F, 0x96, 0x98};

// The fields of a record, relative to its base, in the order a load fills them; a save writes the
// byte fields in this order and the words afterwards, in this order too.
// clang-format off
inline constexpr Field kRecordFields[] = {
    {0x03, Width::Word, Ctl::txtHPL,     Conv::WordText},
    {0x05, Width::Word, Ctl::txtHPR,     Conv::WordText},
    {0x07, Width::Word, Ctl::txtMPL,     Conv::WordText},
    {0x09, Width::Word, Ctl::txtMPR,     Conv::WordText},
    {0x0B, Width::Byte, Ctl::txtPower,   Conv::ByteText},
    {0x0C, Width::Byte, Ctl::txtStamina, Conv::ByteText},
    {0x0D, Width::Byte, Ctl::txtSpeed,   Conv::ByteText},
    {0x0E, Width::Byte, Ctl::txtMagic,   Conv::ByteText},
    {0x0F, Width::Byte, Ctl::txtHit,     Conv::ByteText},
    {0x10, Width::Byte, Ctl::txtEvade,   Conv::ByteText},
    {0x11, Width::Byte, Ctl::txtMDef,    Conv::ByteText},
    {0x12, Width::Byte, Ctl::txtLevel,   Conv::ByteText},
    {0x13, Width::Word, Ctl::chkExp,     Conv::Grant,    nullptr, kMaxExperience},
    {0x22, Width::Word, Ctl::cmdAR,      Conv::Switch,   &kAutoReviveCodes},
    {0x27, Width::Byte, Ctl::cboHelmet,  Conv::ListCode, &kHelmetCodes},
    {0x28, Width::Byte, Ctl::cboArmor,   Conv::ListCode, &kArmorCodes},
    {0x29, Width::Byte, kOwnWeaponList,  Conv::ListCode},
    {0x2A, Width::Byte, Ctl::cboAcc,     Conv::ListCode, &kAccessoryCodes},
    {0x2D, Width::Word, Ctl::txtTPN,     Conv::WordText},
};
// clang-format on

// What a load reads of one record. The fields are read only when the identity byte is intact.
struct SlotValues
{
    std::uint8_t identity = 0;
    FieldValues fields;
};

[[nodiscard]] storage::Outcome ReadSlot(storage::StateFile& file, int slot, SlotValues& values);

// Fills the slot's controls; a changed identity shows its notice and leaves the other controls as
// they were. Returns the slot's NameFaceChanged flag.
bool ShowSlot(ui::Surface& ui, int slot, const SlotValues& values);

// The identity byte (always) and, for an intact slot, the byte fields.
void PlanSlotBytes(const ui::Surface& ui, int slot, bool nameFaceChanged, SavePlan& plan);
// The words of an intact slot, written once the byte pass has closed the file.
void PlanSlotWords(const ui::Surface& ui, int slot, SavePlan& plan);

}  // namespace valdane::gamedata
