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

SaveResult WriteStateFile(ui::Surface& ui, Process& process, const std::string& path,
    WrittenBytes* written, storage::FileLock& lock);

namespace {

// A save that ends without its reload (early, or part-way through) notes what the file holds now,
// so that the next save does not take the editor's own writes for another program's. A complete
// one must find what it wrote there.
Outcome NoteOwnWrites(storage::StateFile& file, Process& process, const std::string& path,
    const WrittenBytes* written = nullptr)
{
    storage::StateFile reader(*process.files);
    if (!file.IsOpen()) {
        if (auto copy = file.TakeDecoded())
            reader.Expect(std::move(*copy));
        if (Outcome s = reader.Open(path, storage::Access::Read); !s)
            return s;
    }
    storage::StateFile& now = file.IsOpen() ? file : reader;
    storage::Fingerprint print;
    if (Outcome s = now.TakeFingerprint(print); !s)
        return s;
    process.loaded = print;
    std::vector<std::uint8_t> values;
    if (written)
        if (Outcome s = ReadOffsets(now, written->offsets, values); !s || values != written->values)
            return s ? Outcome{storage::ChangedWhileSaving(path)} : s;
    if (auto copy = reader.TakeDecoded())
        process.decoded = std::move(copy);
    return {};
}

// The bytes the save changed, counted through the still open file once its bytes are written: a
// state written in place gets its words afterwards, so theirs come from the plan. `after` receives
// what every written offset holds once the save is complete.
std::size_t CountChanged(storage::StateFile& file, const SavePlan& plan,
    const std::vector<std::uint32_t>& offsets, const std::vector<std::uint8_t>& before,
    std::vector<std::uint8_t>& after)
{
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
    // The lock, unless the caller holds one, lasts until the reload has checked the file.
    storage::FileLock lock;
    WrittenBytes written;
    const SaveResult result = WriteStateFile(ui, process, path, &written, lock);
    // The window then shows what the file now holds, which must be what was saved.
    if (result == SaveResult::Saved
        && ReloadStateFile(ui, process, path, &written) != LoadResult::Loaded)
        return SaveResult::Failed;
    return result;
}

SaveResult WriteStateFile(
    ui::Surface& ui, Process& process, const std::string& path, WrittenBytes* written)
{
    storage::FileLock lock;
    return WriteStateFile(ui, process, path, written, lock);
}

SaveResult WriteStateFile(ui::Surface& ui, Process& process, const std::string& path,
    WrittenBytes* written, storage::FileLock& lock)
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
    if (process.inPlace)
        file.ExpectInPlace(std::move(*std::exchange(process.inPlace, std::nullopt)));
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
            (void)NoteOwnWrites(file, process, path);
        } else if (writing) {
            text += "\nNothing was written; the file is as it was.";
        }
        ui.ShowMessage({kSaveFailedTitle, text, ui::Icon::Critical});
        return SaveResult::Failed;
    };

    if (!process.lock || !process.lock->Holds(path))
        if (Outcome s = lock.Acquire(*process.files, path, storage::kLockPatience); !s)
            return failed(s);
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
                lock.Release();
                LoadStateFile(ui, process, path);
                return SaveResult::Reloaded;
            case ui::ChangedFileAnswer::Cancel:
                return SaveResult::Cancelled;
            }
            busy.Hold();
        }
    }
    // Right before the first write of the first save since the file was opened: the file as it
    // was loaded, kept beside it. Without it there is no save.
    process.backup.clear();
    if (process.keepBackup && process.backedUp != path) {
        if (Outcome s = file.WriteBackup(process.backup); !s)
            return failed(s);
        process.backedUp = path;
    }
    WrittenBytes done{gamedata::WrittenOffsets(plan), {}};
    std::vector<std::uint8_t> before;
    if (Outcome s = ReadOffsets(file, done.offsets, before); !s)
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
    const std::size_t changed = CountChanged(file, plan, done.offsets, before, done.values);
    if (early && file.InPlace())
        (void)NoteOwnWrites(file, process, path);
    if (Outcome s = file.Close(); !s)
        return failed(s);
    writing = writing && file.InPlace();  // a new copy has taken the old file's place
    if (early) {
        // A state written in place went through one handle; a new copy must be in its place.
        if (!file.InPlace())
            if (Outcome s = NoteOwnWrites(file, process, path, &done); !s)
                return failed(s);
        process.bytesChanged = changed;
        return SaveResult::SavedEarly;
    }
    // Each word reopens the file the bytes went into, and nothing else.
    if (file.InPlace()) {
        storage::InPlaceFile target{path, file.Stat(), file.WorkRam(), file.TakeWatch()};
        for (const gamedata::WordWrite& w : plan.Words())
            if (Outcome s = storage::PutWord(w.offset, w.value, target, *process.files); !s)
                return failed(s);
        // The reload then reads the bytes the save wrote, not the rest again, unless the watch
        // sees a change.
        if (process.watchLoads && target.watch.On() && file.RestHash())
            process.inPlace = storage::InPlaceCopy{path, target.stat, {}, *file.RestHash(), 0,
                file.Kind(), file.WorkRam(), std::move(target.watch)};
    }
    process.bytesChanged = changed;
    if (written)
        *written = std::move(done);
    return SaveResult::Saved;
}

}  // namespace valdane::workflow
