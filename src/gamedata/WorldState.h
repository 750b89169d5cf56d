#pragma once

#include <cstdint>

#include "gamedata/Fields.h"

namespace valdane::gamedata {

// Story switches shown as lists: the byte each entry stands for. A stored byte of no entry selects
// the table's `other` entry.
inline constexpr CodeRun kStuffRuns[] = {
    {3,   3,   1},
    {162, 162, 2},
    {165, 165, 3},
    {174, 174, 4},
    {213, 213, 5}
};
inline constexpr CodeTable kStuffCodes{kStuffRuns, 0};  // "Disabled" leaves the byte alone
inline constexpr CodeRun kLuccaMomRuns[] = {
    {86,  86,  0},
    {214, 214, 1}
};
inline constexpr CodeTable kLuccaMomCodes{kLuccaMomRuns};
inline constexpr CodeRun kPortalRuns[] = {
    {0, 7, 0}
};
inline constexpr CodeTable kPortalCodes{kPortalRuns};
inline constexpr CodeRun kDesertRuns[] = {
    {2, 2, 0},
    {0, 0, 1}
};
inline constexpr CodeTable kDesertCodes{kDesertRuns};
inline constexpr CodeRun kDollsRuns[] = {
    {199, 199, 0},
    {0,   0,   1}
};
inline constexpr CodeTable kDollsCodes{kDollsRuns, 1};  // anything else: "Don´t Have"
inline constexpr CodeRun kPyramidRuns[] = {
    {43, 43, 0},
    {47, 47, 1}
};
inline constexpr CodeTable kPyramidCodes{kPyramidRuns};
inline constexpr CodeRun kMoonRuns[] = {
    {4, 4, 0},
    {0, 0, 1}
};
inline constexpr CodeTable kMoonCodes{kMoonRuns};

inline constexpr int kMaxMoney[] = {0x7F, 0x96, 0x98, 0x00};  // 9,999,999 gold, a clear fourth byte
inline constexpr int kAllPoyozos[] = {0xFF};
inline constexpr int kAllClones[] = {0xFF, 0x00};
inline constexpr int kCleared[] = {0};

// The world values in the order a save writes them; a load fills the same rows in this order.
// clang-format off
inline constexpr Field kWorldFields[] = {
    {0x3866,  Width::Byte, Ctl::chkMoney,     Conv::Grant,    nullptr, kMaxMoney},
    {0x10C13, Width::Byte, Ctl::cboStuff,     Conv::ListCode, &kStuffCodes},
    {0x10C65, Width::Byte, Ctl::txtSilver,    Conv::ByteText},
    {0x10C66, Width::Byte, Ctl::txtCats,      Conv::ByteText},
    {0x10C70, Width::Byte, Ctl::chkPoyozos,   Conv::Grant,    nullptr, kAllPoyozos},
    {0x10C71, Width::Byte, Ctl::chkClones,    Conv::Grant,    nullptr, kAllClones},
    {0x10C8F, Width::Byte, Ctl::cboLuccaMom,  Conv::ListCode, &kLuccaMomCodes},
    {0x10CB9, Width::Byte, Ctl::lstPortal,    Conv::ListCode, &kPortalCodes},
    {0x10D0A, Width::Byte, Ctl::cboDesert,    Conv::ListCode, &kDesertCodes},
    {0x10D4F, Width::Byte, Ctl::cboDolls,     Conv::ListCode, &kDollsCodes},
    {0x10DAF, Width::Byte, Ctl::cboPyr1,      Conv::ListCode, &kPyramidCodes},
    {0x10DE5, Width::Byte, Ctl::cboMoon,      Conv::ListCode, &kMoonCodes},
    {0xCAD,   Width::Byte, Ctl::txtBoost,     Conv::ByteText},
    {0xCCD,   Width::Byte, Ctl::txtTimeBoost, Conv::ByteText},
    {0xCCE,   Width::Word, kNoControl,        Conv::Always,   nullptr, kCleared},
    {0x10D43, Width::Word, Ctl::txtScore1,    Conv::WordText},
    {0x10D45, Width::Word, Ctl::txtScore2,    Conv::WordText},
    {0x10D47, Width::Word, Ctl::txtScore3,    Conv::WordText},
};
// clang-format on

// The Epoch is present when its marker is set and its three words match the reference words.
struct EpochWords
{
    static constexpr std::uint32_t kWordA = 0xEA3, kWordB = 0xEA5, kMarker = 0xEA7, kWordD = 0xEB2;
    static constexpr std::uint32_t kRefA = 0x1A17, kRefB = 0x1A1B, kRefD = 0xD13,
                                   kRefDCopy = 0x110F;
    static constexpr std::uint8_t kPresent = 0xA0;
    std::int16_t wordA = 0, wordB = 0, wordD = 0, refA = 0, refB = 0, refD = 0;
    std::uint8_t marker = 0;
    bool Present() const
    {
        return marker == kPresent && wordA == refA && wordB == refB && wordD == refD;
    }
};

// What the save writes to turn the Epoch on, in this order: the reference words over the Epoch
// words, the marker, the reference words A and B back, and reference word D to its second copy
// (the first copy is left as it is).
struct EpochWrite
{
    enum class Value : std::uint8_t { RefA, RefB, Present, RefD };
    std::uint32_t offset;
    Width width;
    Value value;
};
// clang-format off
inline constexpr EpochWrite kEpochWrites[] = {
    {EpochWords::kWordA,    Width::Word, EpochWrite::Value::RefA   },
    {EpochWords::kWordB,    Width::Word, EpochWrite::Value::RefB   },
    {EpochWords::kMarker,   Width::Byte, EpochWrite::Value::Present},
    {EpochWords::kWordD,    Width::Word, EpochWrite::Value::RefD   },
    {EpochWords::kRefA,     Width::Word, EpochWrite::Value::RefA   },
    {EpochWords::kRefB,     Width::Word, EpochWrite::Value::RefB   },
    {EpochWords::kRefDCopy, Width::Word, EpochWrite::Value::RefD   },
};
// clang-format on

struct WorldValues
{
    FieldValues fields;
    EpochWords epoch;
};

[[nodiscard]] storage::Outcome ReadWorld(storage::StateFile& file, WorldValues& values);
void ShowWorld(ui::Surface& ui, const WorldValues& values);

// The money grant and the world bytes, in the order a save writes them.
void PlanWorldBytes(const ui::Surface& ui, SavePlan& plan);
void PlanEpoch(const ui::Surface& ui, SavePlan& plan);
// The race scores, written by the word writer once the file is closed.
void PlanScoreWords(const ui::Surface& ui, SavePlan& plan);

// Makes the Epoch words equal to the reference words, reading them from the open file.
[[nodiscard]] storage::Outcome CopyEpoch(storage::StateFile& file);

}  // namespace valdane::gamedata
