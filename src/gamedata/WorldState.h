#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "gamedata/SavePlan.h"
#include "storage/StateFile.h"
#include "ui/Surface.h"

namespace valdane::gamedata {

using ui::Ctl;

// A story switch shown as a list: codes[i] is the byte of entry i (-1: entry i writes nothing).
// A stored byte that is no entry's code selects otherIndex.
struct ChoiceField
{
    std::uint32_t offset;
    Ctl ctl;
    std::span<const int> codes;
    int otherIndex;
};

inline constexpr int kStuffCodes[]
    = {-1, 3, 162, 165, 174, 213};  // "Disabled" leaves the byte alone
inline constexpr int kLuccaMomCodes[] = {86, 214};
inline constexpr int kPortalCodes[] = {0, 1, 2, 3, 4, 5, 6, 7};
inline constexpr int kDesertCodes[] = {2, 0};
inline constexpr int kDollsCodes[] = {199, 0};
inline constexpr int kPyramidCodes[] = {43, 47};
inline constexpr int kMoonCodes[] = {4, 0};

inline constexpr ChoiceField kStuff{0x10C13, Ctl::cboStuff, kStuffCodes, 0};
inline constexpr ChoiceField kLuccaMom{0x10C8F, Ctl::cboLuccaMom, kLuccaMomCodes, -1};
inline constexpr ChoiceField kPortal{0x10CB9, Ctl::lstPortal, kPortalCodes, -1};
inline constexpr ChoiceField kDesert{0x10D0A, Ctl::cboDesert, kDesertCodes, -1};
inline constexpr ChoiceField kDolls{0x10D4F, Ctl::cboDolls, kDollsCodes, 1};
inline constexpr ChoiceField kPyramid{0x10DAF, Ctl::cboPyr1, kPyramidCodes, -1};
inline constexpr ChoiceField kMoon{0x10DE5, Ctl::cboMoon, kMoonCodes, -1};

struct ByteField
{
    std::uint32_t offset;
    Ctl ctl;
};
inline constexpr ByteField kSilver{0x10C65, Ctl::txtSilver};
inline constexpr ByteField kCats{0x10C66, Ctl::txtCats};
inline constexpr ByteField kBoost{0xCAD, Ctl::txtBoost};
inline constexpr ByteField kTimeBoost{0xCCD, Ctl::txtTimeBoost};
inline constexpr std::uint32_t kAfterTimeBoost = 0xCCE;  // a word zeroed with every save
inline constexpr ByteField kScores[] = {
    {0x10D43, Ctl::txtScore1},
    {0x10D45, Ctl::txtScore2},
    {0x10D47, Ctl::txtScore3}
};

inline constexpr std::uint32_t kMoney = 0x3866;
inline constexpr std::uint32_t kPoyozos = 0x10C70;
inline constexpr std::uint32_t kClones = 0x10C71;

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

struct WorldValues
{
    std::uint8_t stuff = 0, silver = 0, cats = 0, luccaMom = 0, portal = 0, desert = 0;
    std::array<std::int16_t, 3> scores{};
    std::uint8_t boost = 0, timeBoost = 0, dolls = 0, pyramid = 0, moon = 0;
    EpochWords epoch;
};

[[nodiscard]] storage::Status ReadWorld(storage::StateFile& file, WorldValues& values);
void ShowWorld(ui::Surface& ui, const WorldValues& values);

// Money grant and world bytes, in the order a save writes them.
void PlanWorldBytes(const ui::Surface& ui, SavePlan& plan);
void PlanEpoch(const ui::Surface& ui, SavePlan& plan);
void PlanScoreWords(const ui::Surface& ui, SavePlan& plan);

// Makes the Epoch words equal to the reference words, reading them from the open file.
[[nodiscard]] storage::Status CopyEpoch(storage::StateFile& file);

}  // namespace valdane::gamedata
