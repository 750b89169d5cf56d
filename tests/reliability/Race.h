// An emulator saving, or a second run of the tool, at the very moment the tool saves: the outcomes
// of many such races, for the short test and for scripts/race.sh.
#pragma once

#include <string>
#include <vector>

namespace valdane::race {

// How the other program puts its newer state on disk.
enum class Writer {
    TruncateChunks,  // open with truncation, then 4 KiB writes (a stdio "wb" stream)
    TruncateOnce,  // open with truncation, one write
    WriteRename,  // a complete copy beside it, renamed over it
    SecondApply,  // another `valdane-state apply` with another edit
};

struct Tally
{
    std::string kind;  // the kind of state
    std::string writer;
    int runs = 0;
    // How the file ended: the other program's version; that version plus the edit (the save came
    // later or loaded it); both edits (two applies); and what must never happen: the old version
    // plus the edit (the other program's save lost), anything else (mixed), or exit status 0
    // without the edit in the reload.
    int theirs = 0, theirsPlusEdit = 0, bothEdits = 0;
    int lost = 0, mixed = 0, falseSuccess = 0;
    int exitZero = 0;  // runs in which the tool (either run, for two applies) exited 0
    std::vector<std::string> faults;  // the first few failures, described

    bool ok() const { return lost == 0 && mixed == 0 && falseSuccess == 0; }
    std::string Summary() const;
};

std::vector<std::string> Kinds();  // "zsnes", "snes9x-gzip", ...
std::vector<Writer> Writers();
std::string Name(Writer w);

// Races `runs` times: the tool applies an edit to the state while the writer strikes at a random
// moment within the time a save takes. `tool` is the valdane-state program.
Tally Race(
    const std::string& tool, const std::string& kind, Writer writer, int runs, unsigned seed);

}  // namespace valdane::race
