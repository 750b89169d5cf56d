#pragma once

#include <string>
#include <vector>

#include "ui/SavedValues.h"
#include "workflow/Workflow.h"

namespace valdane::workflow {

// What the file holds, as the window showed it after the last load or save: the values of the
// fields the user edits and the save writes. Grants are not among them; the status bar tells those
// apart.
using FileValues = std::vector<ui::ElementValue>;

// After a load: every such field.
FileValues ValuesAfterLoad(const ui::Surface& ui);
// After a save that wrote without loading the file again: the fields it wrote now hold what the
// window shows.
void NoteSaved(FileValues& values, const ui::Surface& ui, const Process& process);

struct Change
{
    ui::Ctl ctl;
    int element;
    std::string before;  // as the window showed it
    std::string after;
    bool operator==(const Change&) const = default;
};

// The fields whose value the next save would store differs from the one loaded, page by page.
// A text counts by the number it stands for ("028" is no change from "28").
std::vector<Change> UnsavedChanges(
    const FileValues& loaded, const ui::Surface& ui, const Process& process);

// "2 unsaved changes: Chrono Level 28 → 50, Lucca Power 12 → 99"; empty for none. `lineEach`
// puts each change on a line of its own, for a tooltip.
std::string UnsavedText(const std::vector<Change>& changes, bool lineEach = false);

// A value as the window shows it in words: a list's entry, "(empty)", "ticked".
std::string ShownValue(ui::Ctl c, const ui::Value& value);
// "Chrono Level 28 → 50": one change, as the unsaved list and the Edit menu name it.
std::string ChangeText(const Change& change);

}  // namespace valdane::workflow
