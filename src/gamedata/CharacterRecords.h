#pragma once

#include <array>
#include <cstdint>

#include "gamedata/CharacterTables.h"
#include "gamedata/SavePlan.h"
#include "storage/StateFile.h"
#include "ui/Surface.h"

namespace valdane::gamedata {

// What a load reads of one record. The rest is read only when the identity byte is intact.
struct SlotValues
{
    std::uint8_t identity = 0;
    std::array<std::int16_t, std::size(kSlotWords)> words{};
    std::array<std::uint8_t, std::size(kSlotBytes)> bytes{};
    std::uint8_t autoRevive = 0;
    std::uint8_t helmet = 0, armor = 0, weapon = 0, accessory = 0;
};

[[nodiscard]] storage::Status ReadSlot(storage::StateFile& file, int slot, SlotValues& values);

// Fills the slot's controls; a changed identity shows its notice and leaves the other controls as
// they were. Returns the slot's NameFaceChanged flag.
bool ShowSlot(ui::Surface& ui, int slot, const SlotValues& values);

// The identity byte (always) and, for an intact slot, the byte fields.
void PlanSlotBytes(const ui::Surface& ui, int slot, bool nameFaceChanged, SavePlan& plan);
void PlanSlotIdentity(const ui::Surface& ui, int slot, SavePlan& plan);
void PlanSlotWords(const ui::Surface& ui, int slot, SavePlan& plan);

}  // namespace valdane::gamedata
