#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "ui/Controls.h"

namespace valdane::gamedata {

using ui::Ctl;

inline constexpr int kSlots = 7;

// The party table: seven records of 0x50 bytes, Chrono first, Magus last.
constexpr std::uint32_t RecordBase(int slot)
{
    return 0x3213 + 0x50 * static_cast<std::uint32_t>(slot);
}
static_assert(RecordBase(6) == 0x33F3);

struct RecordField
{
    std::uint8_t rel;
    Ctl ctl;
};

inline constexpr std::uint8_t kIdentity = 0x00;

// Words in the order a save writes them; HP and MP lie together, tech points further on.
inline constexpr RecordField kSlotWords[] = {
    {0x03, Ctl::txtHPL},
    {0x05, Ctl::txtHPR},
    {0x07, Ctl::txtMPL},
    {0x09, Ctl::txtMPR},
    {0x2D, Ctl::txtTPN},
};

inline constexpr RecordField kSlotBytes[] = {
    {0x0B, Ctl::txtPower  },
    {0x0C, Ctl::txtStamina},
    {0x0D, Ctl::txtSpeed  },
    {0x0E, Ctl::txtMagic  },
    {0x0F, Ctl::txtHit    },
    {0x10, Ctl::txtEvade  },
    {0x11, Ctl::txtMDef   },
    {0x12, Ctl::txtLevel  },
};

// 9,999,999 experience, written as three overlapping 16-bit values so that +0x16 ends as 0x00.
inline constexpr std::uint8_t kExperience = 0x13;
inline constexpr std::array<std::uint8_t, 3> kMaxExperience = {0x7F, 0x96, 0x98};
inline constexpr std::uint8_t kAutoRevive = 0x22;
inline constexpr std::uint8_t kAutoReviveOn = 0xFF;

// Helmet, armour and accessory: list index = code - base. With nothing selected a save would once
// have written base - 1; we keep the stored byte instead.
struct EquipmentField
{
    std::uint8_t rel;
    Ctl ctl;
    std::uint8_t base;
    int count;
};
inline constexpr EquipmentField kHelmet{0x27, Ctl::cboHelmet, 0x7C, 24};
inline constexpr EquipmentField kArmor{0x28, Ctl::cboArmor, 0x5B, 32};
inline constexpr EquipmentField kAccessory{0x2A, Ctl::cboAcc, 0x95, 39};
static_assert(kHelmet.count == ui::kHelmetNames.size() && kArmor.count == ui::kArmorNames.size()
    && kAccessory.count == ui::kAccessoryNames.size());

// Weapons: each character's list stands for one or more runs of item codes.
inline constexpr std::uint8_t kWeapon = 0x29;
struct CodeRun
{
    std::uint8_t firstCode, lastCode;
    int firstIndex;
};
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
inline constexpr std::array<std::span<const CodeRun>, kSlots> kWeaponRuns
    = {kChronoRuns, kMarleRuns, kLuccaRuns, kRoboRuns, kFrogRuns, kAylaRuns, kMagusRuns};

constexpr std::optional<int> IndexForCode(std::span<const CodeRun> runs, int code)
{
    for (const CodeRun& run : runs)
        if (code >= run.firstCode && code <= run.lastCode)
            return run.firstIndex + (code - run.firstCode);
    return std::nullopt;
}

constexpr std::optional<int> CodeForIndex(std::span<const CodeRun> runs, int index)
{
    for (const CodeRun& run : runs)
        if (index >= run.firstIndex && index <= run.firstIndex + (run.lastCode - run.firstCode))
            return run.firstCode + (index - run.firstIndex);
    return std::nullopt;
}

constexpr int EntryCount(std::span<const CodeRun> runs)
{
    const CodeRun& last = runs.back();
    return last.firstIndex + (last.lastCode - last.firstCode) + 1;
}

constexpr bool WeaponRunsFitLists()
{
    for (int s = 0; s < kSlots; ++s)
        if (EntryCount(kWeaponRuns[s])
            != static_cast<int>(ui::Info(ui::kWeaponLists[s]).entries.size()))
            return false;
    return true;
}
static_assert(WeaponRunsFitLists());
static_assert(CodeForIndex(kFrogRuns, 9) == 0x50 && CodeForIndex(kFrogRuns, 8) == 0x43);
static_assert(CodeForIndex(kChronoRuns, 16) == 0x4F && CodeForIndex(kChronoRuns, 17) == 0x53);
static_assert(IndexForCode(kFrogRuns, 0x44) == std::nullopt);

}  // namespace valdane::gamedata
