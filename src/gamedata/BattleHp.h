#pragma once

#include "gamedata/Fields.h"

namespace valdane::gamedata {

// Ten battle HP words, 0x80 bytes apart: three party members, then seven enemies.
// clang-format off
inline constexpr Field kBattleHpFields[] = {
    {0x6A43, Width::Word, Ctl::txtCHP1, Conv::WordText},
    {0x6AC3, Width::Word, Ctl::txtCHP2, Conv::WordText},
    {0x6B43, Width::Word, Ctl::txtCHP3, Conv::WordText},
    {0x6BC3, Width::Word, Ctl::txtEHP1, Conv::WordText},
    {0x6C43, Width::Word, Ctl::txtEHP2, Conv::WordText},
    {0x6CC3, Width::Word, Ctl::txtEHP3, Conv::WordText},
    {0x6D43, Width::Word, Ctl::txtEHP4, Conv::WordText},
    {0x6DC3, Width::Word, Ctl::txtEHP5, Conv::WordText},
    {0x6E43, Width::Word, Ctl::txtEHP6, Conv::WordText},
    {0x6EC3, Width::Word, Ctl::txtEHP7, Conv::WordText},
};
// clang-format on

// Shown in full even above the boxes' three-character typing limit.
[[nodiscard]] storage::Outcome ReadBattleHp(storage::StateFile& file, FieldValues& values);
void ShowBattleHp(ui::Surface& ui, const FieldValues& values);
void PlanBattleHpWords(const ui::Surface& ui, SavePlan& plan);

}  // namespace valdane::gamedata
