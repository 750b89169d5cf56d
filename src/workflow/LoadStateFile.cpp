#include <array>
#include <utility>
#include <vector>

#include "gamedata/BattleHp.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/WorldState.h"
#include "storage/StateFile.h"
#include "ui/Texts.h"
#include "workflow/Reports.h"
#include "workflow/Workflow.h"

namespace valdane::workflow {

using storage::Outcome;

namespace {

// Everything a load reads, in the order it reads it. Slot 6 with another character's identity ends
// the reading early: the battle and world values are then left out.
struct StateValues
{
    std::array<gamedata::SlotValues, gamedata::kSlots> slots;
    bool complete = false;
    gamedata::FieldValues battleHp;
    gamedata::WorldValues world;
    storage::Fingerprint print;
};

Outcome ReadState(storage::StateFile& file, StateValues& v)
{
    if (Outcome s = file.TakeFingerprint(v.print); !s)
        return s;
    for (int slot = 0; slot < gamedata::kSlots; ++slot)
        if (Outcome s = gamedata::ReadSlot(file, slot, v.slots[static_cast<std::size_t>(slot)]); !s)
            return s;
    v.complete = v.slots.back().identity == gamedata::kSlots - 1;
    if (!v.complete)
        return {};
    if (Outcome s = gamedata::ReadBattleHp(file, v.battleHp); !s)
        return s;
    return gamedata::ReadWorld(file, v.world);
}

// A record the save will not write shows nothing of an earlier file: its fields as the window
// starts, and disabled, until a load finds it intact again.
void WithholdRecord(ui::Surface& ui, int slot, bool withheld)
{
    for (const ControlElement& field : RecordFields(slot)) {
        const ui::Ctl c = field.ctl;
        const int i = field.element;
        if (withheld)
            ui.ShowStartUpValue(c, i);
        ui.SetEnabled(c, i, !withheld);
    }
}

}  // namespace

const std::vector<ControlElement>& RecordFields(int slot)
{
    // Worked out once from the control table: every load withholds or releases each record's.
    static const auto fields = [] {
        std::array<std::vector<ControlElement>, gamedata::kSlots> out;
        for (const ui::ControlInfo& info : ui::kControls) {
            const ui::Kind kind = info.kind;
            if (info.page.strip != ui::Ctl::tbsOptions || info.id == ui::Ctl::cboNameFace
                || (kind != ui::Kind::Text && kind != ui::Kind::List && kind != ui::Kind::Check
                    && kind != ui::Kind::Switch))
                continue;
            for (int i : ui::Elements(info.id))
                if (const int page = ui::PageIndex(info.id, i);
                    page >= 0 && page < gamedata::kSlots)
                    out[static_cast<std::size_t>(page)].push_back({info.id, i});
        }
        return out;
    }();
    return fields.at(static_cast<std::size_t>(slot));
}

LoadResult LoadStateFile(ui::Surface& ui, Process& process, const std::string& path)
{
    return ReloadStateFile(ui, process, path, nullptr);
}

LoadResult ReloadStateFile(
    ui::Surface& ui, Process& process, const std::string& path, const WrittenBytes* written)
{
    if (path.empty())
        return LoadResult::NoFile;
    ui::BusyPointer busy(ui);
    // Everything is read and the file closed before the window changes, so a file that cannot be
    // read leaves the window, the flags and the current file as they were.
    StateValues values;
    storage::StateFile file(*process.files);
    if (process.decoded)
        file.Expect(*std::exchange(process.decoded, std::nullopt));
    if (written && process.inPlace)
        file.ExpectInPlace(std::move(*std::exchange(process.inPlace, std::nullopt)));
    process.inPlace.reset();
    if (process.watchLoads && !written)
        file.WatchReads();
    Outcome status = file.Open(path, storage::Access::Read);
    if (status)
        status = ReadState(file, values);
    const bool unmarked = status && !file.Marked();
    // After a save: the file must hold what the save wrote, or another program wrote it meanwhile
    // and the window keeps the values that were not saved.
    bool lost = false;
    if (status && written) {
        std::vector<std::uint8_t> now;
        status = ReadOffsets(file, written->offsets, now);
        // Read while another program wrote, the values may come from two versions.
        lost = status && (now != written->values || !file.StillUntouched());
    }
    if (Outcome closed = file.Close(); status && !closed)
        status = closed;
    if (status && !lost) {
        process.decoded = file.TakeDecoded();
        process.inPlace = file.TakeInPlace();
    }
    if (!status || lost) {
        busy.Release();
        if (lost)
            ui.ShowMessage(
                {kSaveFailedTitle, storage::ChangedWhileSaving(path), ui::Icon::Critical});
        else
            ui.ShowMessage({kOpenFailedTitle, status.error, ui::Icon::Critical});
        return LoadResult::Failed;
    }
    // Before the records' own notices: what follows may be read from something else entirely.
    if (unmarked && !written)
        ui.ShowMessage(
            {std::string(ui::kNoticeTitle), UnmarkedNotice(path), ui::Icon::Exclamation});
    for (int slot = 0; slot < gamedata::kSlots; ++slot) {
        const bool changed
            = gamedata::ShowSlot(ui, slot, values.slots[static_cast<std::size_t>(slot)]);
        process.NameFaceChanged[static_cast<std::size_t>(slot)] = changed;
        WithholdRecord(ui, slot, changed);
    }
    if (values.complete) {
        gamedata::ShowBattleHp(ui, values.battleHp);
        gamedata::ShowWorld(ui, values.world);
    }
    if (!written)  // a file opened anew gets its backup again at its first save
        process.backedUp.clear();
    process.currentFile = path;
    process.format = std::string(file.FormatName());
    process.unmarked = unmarked;
    process.loaded = values.print;
    return LoadResult::Loaded;
}

storage::Outcome ReadOffsets(storage::StateFile& file, const std::vector<std::uint32_t>& offsets,
    std::vector<std::uint8_t>& values)
{
    values.resize(offsets.size());
    if (offsets.empty())
        return {};
    std::vector<std::uint8_t> span(offsets.back() - offsets.front() + 1);
    if (Outcome s = file.GetBytes(offsets.front(), span); !s)
        return s;
    for (std::size_t k = 0; k < offsets.size(); ++k)
        values[k] = span[offsets[k] - offsets.front()];
    return {};
}

}  // namespace valdane::workflow
