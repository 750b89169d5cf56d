/*
 * Builds the status and bar texts shown when the open state file changes on disk, naming the file
 * by FileNameOf(path).
 */
#include "workflow/Follow.h"

#include <algorithm>

#include "ui/Strips.h"
#include "workflow/Reports.h"

namespace valdane::workflow {

namespace {

std::string FirstLine(std::string_view text)
{
    // Cuts at the first CR or LF so that a multi-line reason stays on one line of the bar; if
    // there is neither, the whole text is kept.
    return std::string(text.substr(0, text.find_first_of("\r\n")));
}

}  // namespace

std::string ReloadedFromDiskText(
    const std::string& path, std::string_view clock, const std::vector<Change>& changes)
{
    std::string text = "Reloaded " + FileNameOf(path) + ": changed on disk at " + std::string(clock)
        + " \u2014 ";
    if (changes.empty())
        return text + "no value shown here changed";
    // With 9 changes and kFollowedChangesNamed at 6, the first six are named, separated by commas,
    // and ", and 3 more" follows.
    const std::size_t named = std::min(changes.size(), kFollowedChangesNamed);
    for (std::size_t k = 0; k < named; ++k) {
        const Change& c = changes[k];
        text += (k ? ", " : "") + ui::SpokenName(c.ctl, c.element) + " " + c.before + " \u2192 "
            + c.after;
    }
    if (changes.size() > named)
        text += ", and " + std::to_string(changes.size() - named) + " more";
    return text;
}

std::string ChangedOnDiskText(const std::string& path)
{
    return FileNameOf(path) + " changed on disk.";
}

std::string ReloadDiscardingText(std::size_t edits)
{
    // One edit reads "Reload (discards 1 edit)"; zero or more than one edits take the plural.
    return "Reload (discards " + std::to_string(edits) + (edits == 1 ? " edit)" : " edits)");
}

std::string GoneFromDiskText(const std::string& path)
{
    return FileNameOf(path)
        + " is no longer on disk (removed or renamed). The window keeps its values.";
}

std::string UnreadableOnDiskText(const std::string& path, std::string_view reason)
{
    return FileNameOf(path) + " changed on disk and cannot be read: " + FirstLine(reason)
        + ". The window keeps its values.";
}

}  // namespace valdane::workflow
