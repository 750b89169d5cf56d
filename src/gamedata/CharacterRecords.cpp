#include "gamedata/CharacterRecords.h"

#include "storage/Conversions.h"
#include "ui/Texts.h"

namespace valdane::gamedata {

using storage::Status;

namespace {

int EquipmentIndex(const EquipmentField& field, int code)
{
    const int index = code - field.base;
    return index >= 0 && index < field.count ? index : -1;  // no entry: show no selection
}

void SetList(ui::Surface& ui, Ctl c, int i, int index)
{
    // Indices come from the code tables, which fit the lists by construction.
    [[maybe_unused]] const bool accepted = ui.SetListIndex(c, i, index);
}

}  // namespace

Status ReadSlot(storage::StateFile& file, int slot, SlotValues& v)
{
    const std::uint32_t base = RecordBase(slot);
    if (Status s = file.GetByte(base + kIdentity, v.identity); !s)
        return s;
    if (v.identity != slot)
        return {};
    for (std::size_t k = 0; k < 4; ++k)
        if (Status s = file.GetInt16(base + kSlotWords[k].rel, v.words[k]); !s)
            return s;
    for (std::size_t k = 0; k < v.bytes.size(); ++k)
        if (Status s = file.GetByte(base + kSlotBytes[k].rel, v.bytes[k]); !s)
            return s;
    for (auto [rel, target] : {
             std::pair{kAutoRevive,    &v.autoRevive},
             std::pair{kHelmet.rel,    &v.helmet    },
             std::pair{kArmor.rel,     &v.armor     },
             std::pair{kWeapon,        &v.weapon    },
             std::pair{kAccessory.rel, &v.accessory }
    })
        if (Status s = file.GetByte(base + rel, *target); !s)
            return s;
    return file.GetInt16(base + kSlotWords[4].rel, v.words[4]);
}

bool ShowSlot(ui::Surface& ui, int slot, const SlotValues& v)
{
    // An identity byte above 6 names no character: the list shows nothing.
    SetList(ui, Ctl::cboNameFace, slot, v.identity < kSlots ? v.identity : -1);
    if (v.identity != slot) {
        ui.ShowMessage({std::string(ui::kNoticeTitle),
            std::string(ui::kIdentityNotices[static_cast<std::size_t>(slot)]),
            ui::Icon::Exclamation});
        return true;
    }
    for (std::size_t k = 0; k < 4; ++k)
        ui.SetText(kSlotWords[k].ctl, slot, std::to_string(storage::WordToUnsigned(v.words[k])));
    for (std::size_t k = 0; k < v.bytes.size(); ++k)
        ui.SetText(kSlotBytes[k].ctl, slot, std::to_string(v.bytes[k]));
    ui.SetCaption(Ctl::cmdAR, slot, v.autoRevive == kAutoReviveOn ? ui::kEnabled : ui::kDisabled);
    SetList(ui, kHelmet.ctl, slot, EquipmentIndex(kHelmet, v.helmet));
    SetList(ui, kArmor.ctl, slot, EquipmentIndex(kArmor, v.armor));
    SetList(ui, ui::kWeaponLists[static_cast<std::size_t>(slot)], -1,
        IndexForCode(kWeaponRuns[static_cast<std::size_t>(slot)], v.weapon).value_or(-1));
    SetList(ui, kAccessory.ctl, slot, EquipmentIndex(kAccessory, v.accessory));
    ui.SetText(kSlotWords[4].ctl, slot, std::to_string(storage::WordToUnsigned(v.words[4])));
    return false;
}

void PlanSlotIdentity(const ui::Surface& ui, int slot, SavePlan& plan)
{
    // Picking the character's own name again and saving is how a changed record is put back.
    const int identity = ui.ListIndex(Ctl::cboNameFace, slot);
    if (identity >= 0)
        plan.Byte(RecordBase(slot) + kIdentity, identity);
}

void PlanSlotBytes(const ui::Surface& ui, int slot, bool nameFaceChanged, SavePlan& plan)
{
    PlanSlotIdentity(ui, slot, plan);
    if (nameFaceChanged)
        return;
    const std::uint32_t base = RecordBase(slot);
    for (const RecordField& f : kSlotBytes)
        plan.ByteFromText(ui, f.ctl, slot, base + f.rel);
    if (ui.CheckValue(Ctl::chkExp, slot) == 1)
        for (std::size_t k = 0; k < kMaxExperience.size(); ++k)
            plan.Int16(base + kExperience + static_cast<std::uint32_t>(k), kMaxExperience[k]);
    plan.Int16(
        base + kAutoRevive, ui.Caption(Ctl::cmdAR, slot) == ui::kEnabled ? kAutoReviveOn : 0x00);
    // A list without a selection keeps the byte the file holds.
    for (const EquipmentField* f : {&kHelmet, &kArmor}) {
        if (const int index = ui.ListIndex(f->ctl, slot); index >= 0)
            plan.Byte(base + f->rel, f->base + index);
    }
    const Ctl weapons = ui::kWeaponLists[static_cast<std::size_t>(slot)];
    if (const auto code
        = CodeForIndex(kWeaponRuns[static_cast<std::size_t>(slot)], ui.ListIndex(weapons)))
        plan.Byte(base + kWeapon, *code);
    if (const int index = ui.ListIndex(kAccessory.ctl, slot); index >= 0)
        plan.Byte(base + kAccessory.rel, kAccessory.base + index);
}

void PlanSlotWords(const ui::Surface& ui, int slot, SavePlan& plan)
{
    for (const RecordField& f : kSlotWords)
        plan.WordFromText(ui, f.ctl, slot, RecordBase(slot) + f.rel);
}

}  // namespace valdane::gamedata
