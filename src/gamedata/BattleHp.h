#pragma once

#include <array>
#include <cstdint>

#include "gamedata/SavePlan.h"
#include "storage/StateFile.h"
#include "ui/Surface.h"

namespace valdane::gamedata {

// Ten battle HP words, 0x80 bytes apart: three party members, then seven enemies.
inline constexpr std::array<ui::Ctl, 10> kBattleHp
    = {ui::Ctl::txtCHP1, ui::Ctl::txtCHP2, ui::Ctl::txtCHP3, ui::Ctl::txtEHP1, ui::Ctl::txtEHP2,
        ui::Ctl::txtEHP3, ui::Ctl::txtEHP4, ui::Ctl::txtEHP5, ui::Ctl::txtEHP6, ui::Ctl::txtEHP7};
constexpr std::uint32_t BattleHpOffset(std::size_t k)
{
    return 0x6A43 + 0x80 * static_cast<std::uint32_t>(k);
}
static_assert(BattleHpOffset(9) == 0x6EC3);

using BattleHpValues = std::array<std::int16_t, kBattleHp.size()>;

[[nodiscard]] storage::Status ReadBattleHp(storage::StateFile& file, BattleHpValues& values);
void ShowBattleHp(ui::Surface& ui, const BattleHpValues& values);
void PlanBattleHpWords(const ui::Surface& ui, SavePlan& plan);

}  // namespace valdane::gamedata
