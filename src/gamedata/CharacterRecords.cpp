#include "gamedata/CharacterRecords.h"

#include "ui/Texts.h"

namespace valdane::gamedata {

using storage::Outcome;

Outcome ReadSlot(storage::StateFile& file, int slot, SlotValues& v)
{
    const std::uint32_t base = RecordBase(slot);
    if (Outcome s = file.GetByte(base + kIdentity, v.identity); !s)
        return s;
    if (v.identity != slot)
        return {};
    return ReadFields(file, base, kRecordFields, v.fields);
}

bool ShowSlot(ui::Surface& ui, int slot, const SlotValues& v)
{
    // An identity byte above 6 names no character: the list shows nothing.
    [[maybe_unused]] const bool accepted
        = ui.SetListIndex(Ctl::cboNameFace, slot, v.identity < kSlots ? v.identity : -1);
    if (v.identity != slot) {
        ui.ShowMessage({std::string(ui::kNoticeTitle),
            std::string(ui::kIdentityNotices[static_cast<std::size_t>(slot)]),
            ui::Icon::Exclamation});
        return true;
    }
    ShowFields(ui, slot, kRecordFields, v.fields);
    return false;
}

void PlanSlotBytes(const ui::Surface& ui, int slot, bool nameFaceChanged, SavePlan& plan)
{
    // Picking the character's own name again and saving is how a changed record is put back.
    if (const int identity = ui.ListIndex(Ctl::cboNameFace, slot); identity >= 0)
        plan.Byte(RecordBase(slot) + kIdentity, identity);
    if (!nameFaceChanged)
        PlanFields(ui, slot, RecordBase(slot), kRecordFields, Pass::Bytes, plan);
}

void PlanSlotWords(const ui::Surface& ui, int slot, SavePlan& plan)
{
    PlanFields(ui, slot, RecordBase(slot), kRecordFields, Pass::Words, plan);
}

}  // namespace valdane::gamedata
