#include "gamedata/BattleHp.h"

#include "storage/Conversions.h"

namespace valdane::gamedata {

storage::Status ReadBattleHp(storage::StateFile& file, BattleHpValues& values)
{
    for (std::size_t k = 0; k < values.size(); ++k)
        if (storage::Status s = file.GetInt16(BattleHpOffset(k), values[k]); !s)
            return s;
    return {};
}

void ShowBattleHp(ui::Surface& ui, const BattleHpValues& values)
{
    // Shown in full even above the boxes' three-character typing limit.
    for (std::size_t k = 0; k < values.size(); ++k)
        ui.SetText(kBattleHp[k], -1, std::to_string(storage::WordToUnsigned(values[k])));
}

void PlanBattleHpWords(const ui::Surface& ui, SavePlan& plan)
{
    for (std::size_t k = 0; k < kBattleHp.size(); ++k)
        plan.WordFromText(ui, kBattleHp[k], -1, BattleHpOffset(k));
}

}  // namespace valdane::gamedata
