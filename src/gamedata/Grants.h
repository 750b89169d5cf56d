#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "gamedata/CharacterTables.h"
#include "gamedata/SavePlan.h"
#include "ui/Surface.h"

namespace valdane::gamedata {

using ui::Ctl;

// Inventory: item codes per slot, and the quantities 0x100 bytes further on.
inline constexpr std::uint32_t kItemCodes = 0x3013;
inline constexpr std::uint32_t kQuantities = 0x3113;
inline constexpr int kFullStack = 99;
inline constexpr int kBlankedSlots = 243;

struct ItemRun
{
    int firstCode, lastCode;
};

// One "99 of every item" box: its codes go to consecutive slots from firstSlot on.
struct InventoryFill
{
    Ctl ctl;
    int firstSlot;
    std::span<const ItemRun> runs;
};

// The weapon codes skip the unused 27-30, 42-45 and 58; 59 goes last, into slot 72.
inline constexpr ItemRun kWeaponItems[] = {
    {1,  26},
    {31, 41},
    {46, 57},
    {60, 82},
    {59, 59}
};
inline constexpr ItemRun kHelmetItems[] = {
    {124, 147}
};
inline constexpr ItemRun kArmorItems[] = {
    {91, 122}
};
inline constexpr ItemRun kAccessoryItems[] = {
    {149, 187}
};
inline constexpr ItemRun kGoodieItems[] = {
    {189, 232}
};

// In the order a save runs them.
inline constexpr InventoryFill kInventoryFills[] = {
    {Ctl::chkItemWeapon, 0,   kWeaponItems   },
    {Ctl::chkItemHelmet, 73,  kHelmetItems   },
    {Ctl::chkItemArmor,  97,  kArmorItems    },
    {Ctl::chkItemAcc,    129, kAccessoryItems},
    {Ctl::chkItemGood,   168, kGoodieItems   },
};

// Tech grants: the character's tech byte at 0x344A + slot, and for some characters a run of bytes
// from 0x3451 on that must read 0xE0.
inline constexpr std::uint32_t kTechBytes = 0x344A;
struct TechRun
{
    std::uint32_t first;
    int count;
};
inline constexpr std::array<TechRun, kSlots> kTechRuns = {
    TechRun{0x3451, 5},
    {0x3456, 4},
    {0x345A, 2},
    {0x345C, 2},
    {0x345E, 2},
    {0,      0},
    {0,      0}
};
// The boxes are read Ayla first, then the rest in slot order with Magus last.
inline constexpr std::array<int, kSlots> kTechOrder = {5, 0, 1, 2, 3, 4, 6};
inline constexpr std::uint32_t kTripleTechs = 0x3460;
inline constexpr int kTripleTechCount = 10;

void PlanTechGrants(const ui::Surface& ui, SavePlan& plan);
void PlanInventoryGrants(const ui::Surface& ui, SavePlan& plan);

}  // namespace valdane::gamedata
