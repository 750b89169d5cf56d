#include "gamedata/WorldState.h"

#include "storage/Conversions.h"
#include "ui/Texts.h"

namespace valdane::gamedata {

using storage::Status;

namespace {

int IndexForChoice(const ChoiceField& field, int code)
{
    for (std::size_t i = 0; i < field.codes.size(); ++i)
        if (field.codes[i] == code)
            return static_cast<int>(i);
    return field.otherIndex;
}

void ShowChoice(ui::Surface& ui, const ChoiceField& field, int code)
{
    [[maybe_unused]] const bool accepted
        = ui.SetListIndex(field.ctl, -1, IndexForChoice(field, code));
}

void PlanChoice(const ui::Surface& ui, const ChoiceField& field, SavePlan& plan)
{
    // No selection, or an entry that stands for "leave it", keeps the stored byte.
    const int index = ui.ListIndex(field.ctl);
    if (index >= 0 && index < static_cast<int>(field.codes.size())
        && field.codes[static_cast<std::size_t>(index)] >= 0)
        plan.Byte(field.offset, field.codes[static_cast<std::size_t>(index)]);
}

Status ReadEpoch(storage::StateFile& file, EpochWords& e)
{
    Status s;
    (s = file.GetInt16(EpochWords::kWordA, e.wordA))
        && (s = file.GetInt16(EpochWords::kWordB, e.wordB))
        && (s = file.GetByte(EpochWords::kMarker, e.marker))
        && (s = file.GetInt16(EpochWords::kWordD, e.wordD))
        && (s = file.GetInt16(EpochWords::kRefA, e.refA))
        && (s = file.GetInt16(EpochWords::kRefB, e.refB))
        && (s = file.GetInt16(EpochWords::kRefD, e.refD));
    return s;
}

}  // namespace

Status ReadWorld(storage::StateFile& file, WorldValues& v)
{
    Status s;
    (s = file.GetByte(kStuff.offset, v.stuff)) && (s = file.GetByte(kSilver.offset, v.silver))
        && (s = file.GetByte(kCats.offset, v.cats))
        && (s = file.GetByte(kLuccaMom.offset, v.luccaMom))
        && (s = file.GetByte(kPortal.offset, v.portal))
        && (s = file.GetByte(kDesert.offset, v.desert))
        && (s = file.GetInt16(kScores[0].offset, v.scores[0]))
        && (s = file.GetInt16(kScores[1].offset, v.scores[1]))
        && (s = file.GetInt16(kScores[2].offset, v.scores[2]))
        && (s = file.GetByte(kBoost.offset, v.boost))
        && (s = file.GetByte(kTimeBoost.offset, v.timeBoost))
        && (s = file.GetByte(kDolls.offset, v.dolls))
        && (s = file.GetByte(kPyramid.offset, v.pyramid))
        && (s = file.GetByte(kMoon.offset, v.moon)) && (s = ReadEpoch(file, v.epoch));
    return s;
}

void ShowWorld(ui::Surface& ui, const WorldValues& v)
{
    ShowChoice(ui, kStuff, v.stuff);
    ui.SetText(kSilver.ctl, -1, std::to_string(v.silver));
    ui.SetText(kCats.ctl, -1, std::to_string(v.cats));
    ShowChoice(ui, kLuccaMom, v.luccaMom);
    ShowChoice(ui, kPortal, v.portal);
    ShowChoice(ui, kDesert, v.desert);
    for (std::size_t k = 0; k < std::size(kScores); ++k)
        ui.SetText(kScores[k].ctl, -1, std::to_string(storage::WordToUnsigned(v.scores[k])));
    ui.SetText(kBoost.ctl, -1, std::to_string(v.boost));
    ui.SetText(kTimeBoost.ctl, -1, std::to_string(v.timeBoost));
    ShowChoice(ui, kDolls, v.dolls);
    ShowChoice(ui, kPyramid, v.pyramid);
    ShowChoice(ui, kMoon, v.moon);
    ui.SetCaption(Ctl::cmdEpoch, -1, v.epoch.Present() ? ui::kOn : ui::kOff);
}

void PlanWorldBytes(const ui::Surface& ui, SavePlan& plan)
{
    if (ui.CheckValue(Ctl::chkMoney) == 1) {
        // 9,999,999 gold and a clear fourth byte.
        std::uint32_t offset = kMoney;
        for (int byte : {0x7F, 0x96, 0x98, 0x00})
            plan.Byte(offset++, byte);
    }
    PlanChoice(ui, kStuff, plan);
    plan.ByteFromText(ui, kSilver.ctl, -1, kSilver.offset);
    plan.ByteFromText(ui, kCats.ctl, -1, kCats.offset);
    if (ui.CheckValue(Ctl::chkPoyozos) == 1)
        plan.Byte(kPoyozos, 0xFF);
    if (ui.CheckValue(Ctl::chkClones) == 1) {
        plan.Byte(kClones, 0xFF);
        plan.Byte(kClones + 1, 0x00);
    }
    for (const ChoiceField* f : {&kLuccaMom, &kPortal, &kDesert, &kDolls, &kPyramid, &kMoon})
        PlanChoice(ui, *f, plan);
    plan.ByteFromText(ui, kBoost.ctl, -1, kBoost.offset);
    plan.ByteFromText(ui, kTimeBoost.ctl, -1, kTimeBoost.offset);
    plan.Int16(kAfterTimeBoost, 0);
}

void PlanEpoch(const ui::Surface& ui, SavePlan& plan)
{
    // Switching the Epoch off writes nothing: it does not take the Epoch away.
    if (ui.Caption(Ctl::cmdEpoch) == ui::kOn)
        plan.Epoch();
}

void PlanScoreWords(const ui::Surface& ui, SavePlan& plan)
{
    for (const ByteField& f : kScores)
        plan.WordFromText(ui, f.ctl, -1, f.offset);
}

Status CopyEpoch(storage::StateFile& file)
{
    EpochWords e;
    if (Status s = ReadEpoch(file, e); !s)
        return s;
    // Reference D goes to its second copy; the first one is left as it is.
    Status s;
    (s = file.PutInt16(EpochWords::kWordA, e.refA))
        && (s = file.PutInt16(EpochWords::kWordB, e.refB))
        && (s = file.PutByte(EpochWords::kMarker, EpochWords::kPresent))
        && (s = file.PutInt16(EpochWords::kWordD, e.refD))
        && (s = file.PutInt16(EpochWords::kRefA, e.refA))
        && (s = file.PutInt16(EpochWords::kRefB, e.refB))
        && (s = file.PutInt16(EpochWords::kRefDCopy, e.refD));
    return s;
}

}  // namespace valdane::gamedata
