/*
 * Reads, shows and plans the world values: the kWorldFields rows go through the shared field
 * helpers, and the Epoch is judged from seven values read from the file. A save plans bytes and
 * score words in separate passes over the same table. It turns the Epoch on by copying reference
 * words over the Epoch words through CopyEpoch.
 */
#include "gamedata/WorldState.h"

#include "storage/Conversions.h"
#include "ui/Texts.h"

namespace valdane::gamedata {

using storage::Outcome;

namespace {

Outcome ReadEpoch(storage::StateFile& file, EpochWords& e)
{
    Outcome s;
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

Outcome ReadWorld(storage::StateFile& file, WorldValues& v)
{
    if (Outcome s = ReadFields(file, 0, kWorldFields, v.fields); !s)
        return s;
    return ReadEpoch(file, v.epoch);
}

void ShowWorld(ui::Surface& ui, const WorldValues& v)
{
    ShowFields(ui, -1, kWorldFields, v.fields);
    // The button reads on only when the marker and all three words match, as Present() checks.
    ui.SetCaption(Ctl::cmdEpoch, -1, v.epoch.Present() ? ui::kOn : ui::kOff);
}

void PlanWorldBytes(const ui::Surface& ui, SavePlan& plan)
{
    PlanFields(ui, -1, 0, kWorldFields, Pass::Bytes, plan);
}

void PlanEpoch(const ui::Surface& ui, SavePlan& plan)
{
    // Switching the Epoch off writes nothing: it does not take the Epoch away.
    if (ui.Caption(Ctl::cmdEpoch) == ui::kOn)
        plan.Epoch();
}

void PlanScoreWords(const ui::Surface& ui, SavePlan& plan)
{
    PlanFields(ui, -1, 0, kWorldFields, Pass::Words, plan);
}

Outcome CopyEpoch(storage::StateFile& file)
{
    EpochWords e;
    if (Outcome s = ReadEpoch(file, e); !s)
        return s;
    for (const EpochWrite& w : kEpochWrites) {
        using V = EpochWrite::Value;
        // For Present the value is kPresent 0xA0 held as int16 160, which the byte write casts
        // back to 0xA0.
        const std::int16_t value = w.value == V::RefA ? e.refA
            : w.value == V::RefB                      ? e.refB
            : w.value == V::RefD                      ? e.refD
                                                      : EpochWords::kPresent;
        const Outcome s = w.width == Width::Word
            ? file.PutInt16(w.offset, value)
            : file.PutByte(w.offset, static_cast<std::uint8_t>(value));
        if (!s)
            return s;
    }
    return {};
}

}  // namespace valdane::gamedata
