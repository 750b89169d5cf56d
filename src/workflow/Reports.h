#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/SavePlan.h"
#include "ui/Surface.h"
#include "workflow/Workflow.h"

namespace valdane::workflow {

// The short texts that tell what the window holds and what the last action did. The window decides
// where and when they show; the wording lives here, once.

inline constexpr std::string_view kNoFileOpen = "No save state open";
inline constexpr std::string_view kNoFileOpenInText
    = "no save state open";  // after a colon or dash
inline constexpr std::string_view kSaveCancelled = "Save cancelled";

// "demo.zs1" from a path.
std::string FileNameOf(const std::string& path);
// The kind of state in words: "ZSNES", "Snes9x, gzip", "RetroArch (bsnes-mercury Balanced),
// RZIP"... from the name a load gives it ("zsnes", "snes9x-gzip",
// "retroarch-bsnes-mercury-balanced-rzip"...).
std::string FormatInWords(std::string_view format);

// "Lucca's name and face were changed", "Magus' name and face were changed".
std::string NameAndFaceChanged(int slot);
// Shown when a field of such a record is edited: the edit will not be saved.
std::string OnlyNameAndFaceSaved(int slot);
// The slot whose record a control element shows, when the last load found another character's
// name and face in it; Name & Face itself is not counted (the save writes it).
std::optional<int> ChangedRecordOf(const Process& process, ui::Ctl c, int i);

// What the next save applies beyond the values the window shows: the ticked grants and the
// switched-on item blanking. Empty when there is none.
std::string NextSaveAlso(const ui::Surface& ui);
// What ticking a grant box does to the file, for its tooltip; empty when its caption says it all.
std::string GrantTip(ui::Ctl c);

// The notice a load shows, before any other, for a file without any emulator's mark.
std::string UnmarkedNotice(const std::string& path);

std::string LoadedText(const std::string& path, int notices, bool grantsCarried);
// `backup`: where the save kept the file as it was loaded, if it did.
std::string SavedText(const std::string& path, std::string_view clock, std::size_t bytesChanged,
    const std::string& backup = {});
std::string SavedEarlyText(const std::string& path, std::string_view clock,
    std::size_t bytesChanged, int slot, const std::string& backup = {});
std::string RefusedText(const std::vector<gamedata::Problem>& problems);
// `reason`: the first line of the message the user was shown.
std::string OpenFailedText(std::string_view reason, const std::string& stillOpen);
std::string OpenCancelledText(const std::string& stillOpen);
// File > Save before any file was opened.
std::string NothingToSaveText();
std::string SaveFailedText(std::string_view reason);
std::string ReloadedText(const std::string& path);

}  // namespace valdane::workflow
