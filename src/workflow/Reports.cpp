/*
 * Builds the short status, tooltip and menu texts from paths, save outcomes and the window's tick
 * states. Each public function returns a new string, and several build on others: SavedEarlyText
 * extends SavedText, OnlyNameAndFaceSaved extends NameAndFaceChanged, and the texts that name a
 * file show only its last path part through FileNameOf. GrantTip and NextSaveAlso both look a
 * grant up in the inventory fill table through FillOf to tell whether it replaces the item list.
 */
#include "workflow/Reports.h"

#include "gamedata/Grants.h"
#include "storage/StateKinds.h"
#include "ui/Strips.h"
#include "ui/Texts.h"

namespace valdane::workflow {

using ui::Ctl;

namespace {

std::string FirstLine(std::string_view text)
{
    // Cuts at the first CR or LF. With neither, find_first_of gives npos and the whole text is
    // kept, so "Disk full\nTry again" becomes "Disk full".
    text = text.substr(0, text.find_first_of("\r\n"));
    return std::string(text);
}

std::string Plural(std::size_t n, std::string_view one, std::string_view many)
{
    // Only exactly one takes the singular: "1 byte", "0 bytes", "3 bytes".
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// A linear search of kInventoryFills. A null result marks a grant that does not fill the item
// list.
const gamedata::InventoryFill* FillOf(Ctl c)
{
    for (const gamedata::InventoryFill& fill : gamedata::kInventoryFills)
        if (fill.ctl == c)
            return &fill;
    return nullptr;
}

}  // namespace

std::string GrantTip(Ctl c)
{
    const gamedata::InventoryFill* fill = FillOf(c);
    if (!fill)
        return {};
    // Counts item codes inclusive across the runs. Runs 10–14 and 20–22 give 5 + 3 = 8 slots, so
    // with firstSlot 40 the tip names slots 40–47.
    int slots = 0;
    for (const gamedata::ItemRun& run : fill->runs)
        slots += run.lastCode - run.firstCode + 1;
    return "Ticked, the next save replaces what the item list holds in slots "
        + std::to_string(fill->firstSlot) + "\u2013" + std::to_string(fill->firstSlot + slots - 1)
        + " with these items, " + std::to_string(gamedata::kFullStack) + " of each";
}

std::string FileNameOf(const std::string& path)
{
    // Only '/' separates. A path without one is returned whole, and a path ending in '/' gives an
    // empty name.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FormatInWords(std::string_view format)
{
    const auto kind = storage::KindWithId(format);
    // An id that KindWithId does not know is shown as it was given.
    return std::string(kind ? storage::Info(*kind).words : format);
}

std::string NameAndFaceChanged(int slot)
{
    const std::string name(ui::kCharacterNames[static_cast<std::size_t>(slot)]);
    // The possessive follows the name's last letter: "Magus" takes a bare apostrophe, "Lucca"
    // takes "'s". The name must not be empty, since back() is read, and slot must index
    // kCharacterNames.
    return name + (name.back() == 's' ? "'" : "'s") + " name and face were changed";
}

std::string OnlyNameAndFaceSaved(int slot)
{
    return NameAndFaceChanged(slot) + " in the game: only Name & Face is saved";
}

std::optional<int> ChangedRecordOf(const Process& process, Ctl c, int i)
{
    // Only controls on the Options strip count, apart from Name & Face. A slot outside 0 to
    // kPerCharacter − 1, or one whose record was not changed, gives nullopt.
    if (c == Ctl::cboNameFace || ui::Info(c).page.strip != Ctl::tbsOptions)
        return std::nullopt;
    const int slot = ui::PageIndex(c, i);
    if (slot < 0 || slot >= ui::kPerCharacter
        || !process.NameFaceChanged[static_cast<std::size_t>(slot)])
        return std::nullopt;
    return slot;
}

std::string NextSaveAlso(const ui::Surface& ui)
{
    std::vector<std::string> parts;
    // A per-character box lists the characters after its name.
    for (const ui::ControlInfo& grant : ui::kControls) {
        if (grant.grant.empty())
            continue;
        // A single box counts when its value is 1. A grant with an inventory fill is also marked
        // as replacing the item list.
        if (grant.elements == 0) {
            if (ui.CheckValue(grant.id) == 1)
                parts.push_back(std::string(grant.grant)
                    + (FillOf(grant.id) ? " (replaces the item list)" : ""));
            continue;
        }
        // A per-character box joins the names of its ticked elements, giving for example "grant
        // (Lucca, Magus)". With none ticked it adds nothing.
        std::string who;
        for (int i : ui::Elements(grant.id))
            if (ui.CheckValue(grant.id, i) == 1)
                who += (who.empty() ? "" : ", ")
                    + std::string(ui::kCharacterNames[static_cast<std::size_t>(i)]);
        if (!who.empty())
            parts.push_back(std::string(grant.grant) + " (" + who + ")");
    }
    // Blanking counts only while the switch's caption equals kOn.
    if (ui.Caption(Ctl::cmdOnOff) == ui::kOn)
        parts.emplace_back("blank the item list");
    if (parts.empty())
        return {};
    std::string text = "Next save also: ";
    for (std::size_t k = 0; k < parts.size(); ++k)
        text += (k ? ", " : "") + parts[k];
    return text;
}

std::string UnmarkedNotice(const std::string& path)
{
    return FileNameOf(path)
        + " does not look like a save state: it carries no emulator's mark, not even the "
          "header every ZSNES state starts with. It is read with the ZSNES layout only because "
          "nothing else fits, so its values may mean nothing.";
}

std::string LoadedText(const std::string& path, int notices, bool grantsCarried)
{
    std::string text = "Loaded " + FileNameOf(path);
    // The count appears only when positive, for example "Loaded demo.zs1 (2 notices); grants from
    // before are still set".
    if (notices > 0)
        text += " (" + Plural(static_cast<std::size_t>(notices), "notice", "notices") + ")";
    if (grantsCarried)
        text += "; grants from before are still set";
    return text;
}

std::string SavedText(const std::string& path, std::string_view clock, std::size_t bytesChanged,
    const std::string& backup)
{
    // The backup clause is added only when a backup path was passed.
    return "Saved " + FileNameOf(path) + " at " + std::string(clock) + ": "
        + Plural(bytesChanged, "byte", "bytes") + " changed"
        + (backup.empty() ? "" : "; the file as it was loaded is kept in " + backup);
}

std::string SavedEarlyText(const std::string& path, std::string_view clock,
    std::size_t bytesChanged, int slot, const std::string& backup)
{
    return SavedText(path, clock, bytesChanged, backup) + "; only the character records, as "
        + NameAndFaceChanged(slot);
}

std::string RefusedText(const std::vector<gamedata::Problem>& problems)
{
    if (problems.empty())
        return "Save refused";
    const gamedata::Problem& first = problems.front();
    // Only the first problem is spelled out; the rest are counted, so three problems end with ",
    // and 2 more fields".
    std::string where(ui::TabOf(first.ctl, first.element));
    std::string text = "Save refused: " + where + " " + ui::Describe(first.ctl) + " holds \""
        + first.text + "\", not " + gamedata::Expected(first);
    if (problems.size() > 1)
        text += ", and " + Plural(problems.size() - 1, "more field", "more fields");
    return text;
}

std::string OpenFailedText(std::string_view reason, const std::string& stillOpen)
{
    // With no file still open, the dash is followed by kNoFileOpenInText.
    return "Open failed: " + FirstLine(reason) + " \u2014 "
        + (stillOpen.empty() ? std::string(kNoFileOpenInText)
                             : "still editing " + FileNameOf(stillOpen));
}

std::string OpenCancelledText(const std::string& stillOpen)
{
    return stillOpen.empty() ? "Open cancelled"
                             : "Open cancelled \u2014 still editing " + FileNameOf(stillOpen);
}

std::string NothingToSaveText()
{
    return "Nothing saved: " + std::string(kNoFileOpenInText);
}

std::string SaveFailedText(std::string_view reason)
{
    return "Save failed: " + FirstLine(reason);
}

std::string ReloadedText(const std::string& path)
{
    return "Loaded " + FileNameOf(path) + " again: it had changed on disk; nothing was saved";
}

}  // namespace valdane::workflow
