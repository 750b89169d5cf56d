#include <algorithm>
#include <utility>

#include "gamedata/BattleHp.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/Grants.h"
#include "gamedata/WorldState.h"
#include "storage/StateFile.h"
#include "workflow/Workflow.h"

namespace valdane::workflow {

using gamedata::SavePlan;
using storage::Outcome;

// The byte writes go through one handle, then the words, each written by opening the file on its
// own.
SavePlan PlanSave(const ui::Surface& ui, const Process& process, bool& early)
{
    SavePlan plan;
    early = false;
    for (int slot = 0; slot < gamedata::kSlots; ++slot) {
        const bool changed = process.NameFaceChanged[static_cast<std::size_t>(slot)];
        gamedata::PlanSlotBytes(ui, slot, changed, plan);
        if (slot == gamedata::kSlots - 1 && changed) {
            early = true;
            return plan;
        }
    }
    gamedata::PlanTechGrants(ui, plan);
    gamedata::PlanWorldBytes(ui, plan);
    gamedata::PlanInventoryGrants(ui, plan);
    gamedata::PlanEpoch(ui, plan);
    for (int slot = 0; slot < gamedata::kSlots; ++slot)
        if (!process.NameFaceChanged[static_cast<std::size_t>(slot)])
            gamedata::PlanSlotWords(ui, slot, plan);
    gamedata::PlanScoreWords(ui, plan);
    gamedata::PlanBattleHpWords(ui, plan);
    return plan;
}

namespace {

// A save that ends without its reload (early, or part-way through) notes what the file holds now,
// so that the next save does not take the editor's own writes for another program's.
void NoteOwnWrites(storage::StateFile& file, Process& process, const std::string& path)
{
    storage::StateFile reader(*process.files);
    if (!file.IsOpen() && !reader.Open(path, storage::Access::Read))
        return;
    storage::Fingerprint print;
    if ((file.IsOpen() ? file : reader).TakeFingerprint(print))
        process.loaded = print;
}

// What the written offsets hold, read through an open file: the span from the first to the last
// in one read, rather than a read per byte.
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

// The bytes the save changed, counted through the still open file once its bytes are written: a
// state written in place gets its words afterwards, so theirs come from the plan.
std::size_t CountChanged(storage::StateFile& file, const SavePlan& plan,
    const std::vector<std::uint32_t>& offsets, const std::vector<std::uint8_t>& before)
{
    std::vector<std::uint8_t> after;
    if (!ReadOffsets(file, offsets, after))
        return 0;
    if (file.InPlace())
        for (const gamedata::WordWrite& w : plan.Words())
            for (std::uint32_t k = 0; k < 2; ++k) {
                const auto at = std::lower_bound(offsets.begin(), offsets.end(), w.offset + k);
                after[static_cast<std::size_t>(at - offsets.begin())]
                    = static_cast<std::uint8_t>(w.value >> (8 * k));
            }
    std::size_t changed = 0;
    for (std::size_t k = 0; k < offsets.size(); ++k)
        changed += before[k] != after[k] ? 1 : 0;
    return changed;
}

}  // namespace

SaveResult SaveStateFile(ui::Surface& ui, Process& process, const std::string& path)
{
    const SaveResult result = WriteStateFile(ui, process, path);
    // The window then shows what the file now holds.
    if (result == SaveResult::Saved)
        LoadStateFile(ui, process, path);
    return result;
}

SaveResult WriteStateFile(ui::Surface& ui, Process& process, const std::string& path)
{
    if (path.empty())
        return SaveResult::NoFile;
    ui::BusyPointer busy(ui);
    bool early = false;
    const SavePlan plan = PlanSave(ui, process, early);
    process.bytesChanged = 0;
    process.refused = plan.Problems();
    if (!plan.Problems().empty()) {
        busy.Release();
        ui.ShowMessage(
            {kCannotSaveTitle, gamedata::DescribeAll(plan.Problems()), ui::Icon::Critical});
        return SaveResult::Refused;
    }
    storage::StateFile file(*process.files);
    if (process.decoded)
        file.Expect(*std::exchange(process.decoded, std::nullopt));
    // Whatever the save ends in, the plain bytes the file holds are kept for the next load.
    struct KeepDecoded
    {
        storage::StateFile& file;
        Process& process;
        ~KeepDecoded()
        {
            if (auto copy = file.TakeDecoded())
                process.decoded = std::move(copy);
        }
    } keep{file, process};
    bool writing = false;
    auto failed = [&](const Outcome& status) {
        busy.Release();
        std::string text = status.error;
        // A state written whole through a new copy is either replaced or left as it was.
        if (writing && file.InPlace()) {
            text += "\nThe save stopped part-way: some values may have been written.";
            NoteOwnWrites(file, process, path);
        } else if (writing) {
            text += "\nNothing was written; the file is as it was.";
        }
        ui.ShowMessage({kSaveFailedTitle, text, ui::Icon::Critical});
        return SaveResult::Failed;
    };

    if (Outcome s = file.Open(path, storage::Access::ReadWrite); !s)
        return failed(s);
    // Another program (the emulator, typically) may have rewritten the file since it was loaded;
    // writing the window's older values over it would silently undo that.
    if (process.loaded && process.currentFile == path) {
        storage::Fingerprint now;
        if (Outcome s = file.TakeFingerprint(now); !s)
            return failed(s);
        if (!now.SameContent(*process.loaded)) {
            busy.Release();
            switch (ui.AskChangedFile(path)) {
            case ui::ChangedFileAnswer::Overwrite:
                break;
            case ui::ChangedFileAnswer::Reload:
                (void)file.Close();
                process.decoded = file.TakeDecoded();
                LoadStateFile(ui, process, path);
                return SaveResult::Reloaded;
            case ui::ChangedFileAnswer::Cancel:
                return SaveResult::Cancelled;
            }
            busy.Hold();
        }
    }
    const std::vector<std::uint32_t> offsets = gamedata::WrittenOffsets(plan);
    std::vector<std::uint8_t> before;
    if (Outcome s = ReadOffsets(file, offsets, before); !s)
        return failed(s);
    writing = true;
    if (Outcome s = gamedata::WriteBytes(file, plan.Bytes()); !s)
        return failed(s);
    // A decoded state takes its words too before it is written out whole; a ZSNES state gets
    // them one by one once its handle is closed.
    if (!file.InPlace())
        for (const gamedata::WordWrite& w : plan.Words())
            if (Outcome s = storage::PutWord(file, w.offset, w.value); !s)
                return failed(s);
    const std::size_t changed = CountChanged(file, plan, offsets, before);
    if (early && file.InPlace())
        NoteOwnWrites(file, process, path);
    if (Outcome s = file.Close(); !s)
        return failed(s);
    if (early) {
        if (!file.InPlace())
            NoteOwnWrites(file, process, path);
        process.bytesChanged = changed;
        return SaveResult::SavedEarly;
    }
    if (file.InPlace())
        for (const gamedata::WordWrite& w : plan.Words())
            if (Outcome s = storage::PutWord(w.offset, w.value, path, *process.files); !s)
                return failed(s);
    process.bytesChanged = changed;
    return SaveResult::Saved;
}

}  // namespace valdane::workflow
