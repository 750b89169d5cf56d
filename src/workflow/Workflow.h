#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/SavePlan.h"
#include "storage/FileLock.h"
#include "storage/FileSystem.h"
#include "storage/Fingerprint.h"
#include "storage/StateFile.h"
#include "ui/Surface.h"

namespace valdane::workflow {

// What the editor remembers between a load and a save. The window holds all the values; this holds
// only what the window cannot show.
struct Process
{
    // Per character slot: the last load found another character's name and face in the record, so
    // the record's fields were not loaded and a save must not write them.
    std::array<bool, ui::kPerCharacter> NameFaceChanged{};
    // The file the last successful load read, its kind ("zsnes", ...) and what it held then.
    std::string currentFile;
    std::string format;
    std::optional<storage::Fingerprint> loaded;
    // The file carries no emulator's mark, not even ZSNES's header: it was read with the ZSNES
    // layout only because nothing else fits, and may be no save state at all.
    bool unmarked = false;
    // A compressed state's plain bytes as the last load or save left the file, so that the next
    // one decompresses it only if it changed.
    std::optional<storage::DecodedCopy> decoded;
    // Whether a load watches a ZSNES state from before it reads it and keeps what it read, so that
    // the save that follows in the same run reads and hashes the file only if the watch saw a
    // change (the command-line tool, whose run is one load and one save). The watch holds a
    // descriptor until the next load or save.
    bool watchLoads = false;
    std::optional<storage::InPlaceCopy> inPlace;
    // What the last save did, for the window to tell: the bytes whose value it changed, or every
    // field it refused.
    std::size_t bytesChanged = 0;
    std::vector<gamedata::Problem> refused;
    // Where files are read and written: the real file system unless a test hands in its own.
    storage::FileSystem* files = &storage::RealFileSystem();
    // Whether a save first keeps the file as it was loaded in NAME.bak beside it, once per file
    // opened (the file it was made for); and where the last save kept it, if it did. The front
    // ends turn it on.
    bool keepBackup = false;
    std::string backedUp;
    std::string backup;
    // A lock the caller took before the load this save follows (the command-line tool holds one
    // from its load to the end of its save); without one for the file, a save takes its own.
    const storage::FileLock* lock = nullptr;
};

// What a save wrote: every written file offset, ascending, and the byte it holds afterwards.
struct WrittenBytes
{
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint8_t> values;
};

enum class LoadResult { NoFile, Loaded, Failed };
enum class SaveResult {
    NoFile,  // no file name: nothing happens
    Saved,  // written and reloaded
    SavedEarly,  // a changed seventh record: only the record bytes were written, no reload
    Refused,  // a field cannot be saved: nothing written
    Failed,  // the file could not be written
    Cancelled,  // the file changed on disk and the user kept it
    Reloaded,  // the file changed on disk and the user loaded it again
};

LoadResult LoadStateFile(ui::Surface& ui, Process& process, const std::string& path);
// The load after a save: unless the file holds every byte the save wrote, it fails with "Save
// failed" and the window keeps its values.
LoadResult ReloadStateFile(
    ui::Surface& ui, Process& process, const std::string& path, const WrittenBytes* written);
SaveResult SaveStateFile(ui::Surface& ui, Process& process, const std::string& path);
// The save without its closing reload (SaveStateFile reloads after a successful write); `written`,
// if given, receives what it wrote.
SaveResult WriteStateFile(
    ui::Surface& ui, Process& process, const std::string& path, WrittenBytes* written = nullptr);

// What the given file offsets hold, through an open file: the span from the first to the last in
// one read, rather than a read per byte.
storage::Outcome ReadOffsets(storage::StateFile& file, const std::vector<std::uint32_t>& offsets,
    std::vector<std::uint8_t>& values);

// The whole save as data, without touching the file. `early` tells that a changed seventh record
// ends the save after the record bytes.
gamedata::SavePlan PlanSave(const ui::Surface& ui, const Process& process, bool& early);

// The control elements whose values the next save writes (or consults, such as a grant box left
// unticked). An edit of any other control would not reach the file.
struct ControlElement
{
    ui::Ctl ctl;
    int element;
    bool operator==(const ControlElement&) const = default;
};
std::vector<ControlElement> ControlsTheSaveReads(const ui::Surface& ui, const Process& process);

// The value fields of a character slot's record: its page's boxes, lists and switches but for
// Name & Face, which the save writes whatever the record holds.
const std::vector<ControlElement>& RecordFields(int slot);

inline constexpr const char* kOpenFailedTitle = "Open failed";
inline constexpr const char* kCannotSaveTitle = "Cannot save";
inline constexpr const char* kSaveFailedTitle = "Save failed";

}  // namespace valdane::workflow
