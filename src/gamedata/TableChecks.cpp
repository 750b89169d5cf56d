// Checks across the field tables, made by the compiler: a field added to the window but to no
// table would be shown and typed into, and never loaded or saved.
#include "gamedata/BattleHp.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/WorldState.h"

namespace valdane::gamedata {

namespace {

constexpr bool InTable(std::span<const Field> table, Ctl c)
{
    for (const Field& f : table)
        if (f.ctl == c)
            return true;
    return false;
}

// Every text box the user types a saved value into has its row: a character's in the record
// table, any other in the world or battle tables.
constexpr bool EveryTextBoxHasItsField()
{
    for (const ui::ControlInfo& info : ui::kControls) {
        if (info.kind != ui::Kind::Text || !info.saved)
            continue;
        const bool perCharacter = info.page.strip == Ctl::tbsOptions;
        if (perCharacter ? !InTable(kRecordFields, info.id)
                         : !InTable(kWorldFields, info.id) && !InTable(kBattleHpFields, info.id))
            return false;
    }
    return true;
}
static_assert(EveryTextBoxHasItsField(), "a saved text box needs a row in a field table");

}  // namespace

}  // namespace valdane::gamedata
