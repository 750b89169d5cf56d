#include "workflow/Unsaved.h"

#include <algorithm>

#include "storage/Conversions.h"
#include "ui/Strips.h"

namespace valdane::workflow {

using ui::Ctl;
using ui::Kind;

namespace {

// A field the user sets and the save writes as it is. Check boxes are grants, and the blanking
// switch, like them, has its own part in the status bar.
bool IsEditedField(Ctl c)
{
    const ui::ControlInfo& info = ui::Info(c);
    return info.saved && c != Ctl::cmdOnOff
        && (info.kind == Kind::Text || info.kind == Kind::List || info.kind == Kind::Switch);
}

// What the save would store: the number a text stands for, else the text itself.
ui::Value Stored(const ui::Value& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        if (const auto number = storage::ParseFieldNumber(*text, 0xFFFFFFFF))
            return static_cast<int>(*number);
    return value;
}

}  // namespace

std::string ShownValue(Ctl c, const ui::Value& value)
{
    if (const int* index = std::get_if<int>(&value)) {
        if (ui::Info(c).kind == Kind::Check)
            return *index == 1 ? "ticked" : "unticked";
        const ui::Texts entries = ui::Info(c).entries;
        return *index >= 0 && static_cast<std::size_t>(*index) < entries.size()
            ? std::string(entries[static_cast<std::size_t>(*index)])
            : "(none)";
    }
    const std::string& text = std::get<std::string>(value);
    return text.empty() ? "(empty)" : text;
}

namespace {

// Page by page, as the strips stand from left to right and their tabs.
std::pair<int, int> PageOrder(Ctl c, int i)
{
    const ui::PageOf where = ui::Info(c).page;
    int strip = 0;
    while (
        strip < static_cast<int>(std::size(ui::kStrips)) && ui::kStrips[strip].strip != where.strip)
        ++strip;
    return {strip, ui::PageIndex(c, i)};
}

}  // namespace

FileValues ValuesAfterLoad(const ui::Surface& ui)
{
    FileValues values = ui::SavedValues(ui);
    std::erase_if(values, [](const ui::ElementValue& v) { return !IsEditedField(v.ctl); });
    return values;
}

void NoteSaved(FileValues& values, const ui::Surface& ui, const Process& process)
{
    const std::vector<ControlElement> written = ControlsTheSaveReads(ui, process);
    for (ui::ElementValue& v : values)
        if (std::find(written.begin(), written.end(), ControlElement{v.ctl, v.element})
            != written.end())
            v.value = ui::ValueOf(ui, v.ctl, v.element);
}

std::vector<Change> UnsavedChanges(
    const FileValues& loaded, const ui::Surface& ui, const Process& process)
{
    std::vector<Change> changes;
    if (loaded.empty())
        return changes;
    const std::vector<ControlElement> written = ControlsTheSaveReads(ui, process);
    for (const ui::ElementValue& v : loaded) {
        // A field the save leaves alone (a record it does not write) is no change to the file.
        if (std::find(written.begin(), written.end(), ControlElement{v.ctl, v.element})
            == written.end())
            continue;
        const ui::Value now = ui::ValueOf(ui, v.ctl, v.element);
        if (Stored(now) != Stored(v.value))
            changes.push_back(
                {v.ctl, v.element, ShownValue(v.ctl, v.value), ShownValue(v.ctl, now)});
    }
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        return PageOrder(a.ctl, a.element) < PageOrder(b.ctl, b.element);
    });
    return changes;
}

std::string UnsavedText(const std::vector<Change>& changes, bool lineEach)
{
    if (changes.empty())
        return {};
    std::string text = std::to_string(changes.size())
        + (changes.size() == 1 ? " unsaved change:" : " unsaved changes:");
    for (std::size_t k = 0; k < changes.size(); ++k) {
        const Change& c = changes[k];
        text += (lineEach ? "\n" : k ? ", " : " ") + ChangeText(c);
    }
    return text;
}

std::string ChangeText(const Change& change)
{
    return ui::SpokenName(change.ctl, change.element) + " " + change.before + " \u2192 "
        + change.after;
}

}  // namespace valdane::workflow
