#include "gamedata/BattleHp.h"

namespace valdane::gamedata {

storage::Outcome ReadBattleHp(storage::StateFile& file, FieldValues& values)
{
    return ReadFields(file, 0, kBattleHpFields, values);
}

void ShowBattleHp(ui::Surface& ui, const FieldValues& values)
{
    ShowFields(ui, -1, kBattleHpFields, values);
}

void PlanBattleHpWords(const ui::Surface& ui, SavePlan& plan)
{
    PlanFields(ui, -1, 0, kBattleHpFields, Pass::Words, plan);
}

}  // namespace valdane::gamedata
