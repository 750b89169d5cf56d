// The codes behind the lists of a character page.
#pragma once

#include <array>

#include "gamedata/Fields.h"
#include "ui/Controls.h"

namespace valdane::gamedata {

inline constexpr int kSlots = ui::kPerCharacter;

// Helmet, armour and accessory: list index = code - first code; the same lists for every slot.
inline constexpr CodeRun kHelmetRun[] = {
    {0x7C, 0x93, 0}
};
inline constexpr CodeRun kArmorRun[] = {
    {0x5B, 0x7A, 0}
};
inline constexpr CodeRun kAccessoryRun[] = {
    {0x95, 0xBB, 0}
};
inline constexpr CodeTable kHelmetCodes{kHelmetRun};
inline constexpr CodeTable kArmorCodes{kArmorRun};
inline constexpr CodeTable kAccessoryCodes{kAccessoryRun};

// Weapons: each character's list stands for one or more runs of item codes.
inline constexpr CodeRun kChronoRuns[] = {
    {0x01, 0x10, 0 },
    {0x4F, 0x4F, 16},
    {0x53, 0x55, 17}
};
inline constexpr CodeRun kMarleRuns[] = {
    {0x11, 0x1A, 0}
};
inline constexpr CodeRun kLuccaRuns[] = {
    {0x1F, 0x29, 0}
};
inline constexpr CodeRun kRoboRuns[] = {
    {0x2E, 0x39, 0}
};
inline constexpr CodeRun kFrogRuns[] = {
    {0x3B, 0x43, 0},
    {0x50, 0x52, 9}
};
inline constexpr CodeRun kAylaRuns[] = {
    {0x44, 0x48, 0}
};
inline constexpr CodeRun kMagusRuns[] = {
    {0x4B, 0x4E, 0}
};
inline constexpr std::array<CodeTable, kSlots> kWeaponCodes
    = {CodeTable{kChronoRuns}, CodeTable{kMarleRuns}, CodeTable{kLuccaRuns}, CodeTable{kRoboRuns},
        CodeTable{kFrogRuns}, CodeTable{kAylaRuns}, CodeTable{kMagusRuns}};

// Auto revive: 0xFF is "Enabled"; any other byte reads, and every other caption saves, as off.
inline constexpr CodeRun kAutoReviveRuns[] = {
    {0x00, 0x00, 0},
    {0xFF, 0xFF, 1}
};
inline constexpr CodeTable kAutoReviveCodes{kAutoReviveRuns, 0};

constexpr bool CodesFitLists()
{
    for (int s = 0; s < kSlots; ++s)
        if (EntryCount(kWeaponCodes[s])
            != static_cast<int>(ui::Info(ui::kWeaponLists[s]).entries.size()))
            return false;
    return EntryCount(kHelmetCodes) == static_cast<int>(ui::kHelmetNames.size())
        && EntryCount(kArmorCodes) == static_cast<int>(ui::kArmorNames.size())
        && EntryCount(kAccessoryCodes) == static_cast<int>(ui::kAccessoryNames.size())
        && EntryCount(kAutoReviveCodes) == static_cast<int>(ui::kArStates.size());
}
static_assert(CodesFitLists());
static_assert(CodeForIndex(kWeaponCodes[4], 9) == 0x50 && CodeForIndex(kWeaponCodes[4], 8) == 0x43);
static_assert(
    CodeForIndex(kWeaponCodes[0], 16) == 0x4F && CodeForIndex(kWeaponCodes[0], 17) == 0x53);
static_assert(IndexForCode(kWeaponCodes[4], 0x44) == std::nullopt);

}  // namespace valdane::gamedata
