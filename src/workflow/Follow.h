#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "workflow/Unsaved.h"

namespace valdane::workflow {

// What the window says when another program rewrites the open state: the status after it was
// loaded again, and the bar above the pages while the window holds edits or the file cannot be
// read. The window decides when; the wording lives here.

// "Reloaded demo.zs1: changed on disk at 14:03:11 — Chrono HP (left box) 120 → 340, Lucca Power
// 9 → 12"; `changes` are the fields whose values the new file holds differently (the first
// kFollowedChangesNamed named, then how many more).
inline constexpr std::size_t kFollowedChangesNamed = 6;
std::string ReloadedFromDiskText(
    const std::string& path, std::string_view clock, const std::vector<Change>& changes);

// The bar while the window holds `edits` unsaved edits: its text and its two answers.
std::string ChangedOnDiskText(const std::string& path);
std::string ReloadDiscardingText(std::size_t edits);
inline constexpr std::string_view kKeepMyEdits = "Keep my edits";
// The bar when the file is gone or cannot be read: the window keeps what it shows.
std::string GoneFromDiskText(const std::string& path);
std::string UnreadableOnDiskText(const std::string& path, std::string_view reason);
inline constexpr std::string_view kDismissBar = "Dismiss";

}  // namespace valdane::workflow
