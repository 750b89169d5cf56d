/*
 * Builds the window title and the texts of the save-time questions: saving unsaved changes, saving
 * grants carried from another file, and writing into an unmarked file.
 */
#include "workflow/Questions.h"

#include <algorithm>

#include "ui/Texts.h"
#include "workflow/Reports.h"

namespace valdane::workflow {

using ui::Ctl;

namespace {

// "a, b and c".
std::string Listed(const std::vector<std::string>& parts)
{
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k)
        text += (k == 0 ? "" : k + 1 == parts.size() ? " and " : ", ") + parts[k];
    return text;
}

}  // namespace

std::string WindowTitle(const std::string& path, std::string_view mark)
{
    const std::string caption(ui::kWindowCaption);
    if (path.empty())
        return caption;
    // demo.zs1 with mark "*" gives "demo.zs1* — " followed by the caption; an empty path gives the
    // bare caption.
    return FileNameOf(path) + std::string(mark) + " \u2014 " + caption;
}

Question DiscardQuestion(
    const std::string& path, const std::vector<Change>& changes, const std::string& grants)
{
    std::string detail = UnsavedText(changes, true);
    if (!grants.empty())
        detail += (detail.empty() ? "" : "\n") + grants;
    return {"Unsaved changes",
        FileNameOf(path) + " has changes that are not saved. Save them first?", detail};
}

Question CarriedGrantsQuestion(const std::string& path, const std::vector<CarriedGrant>& grants)
{
    const std::string file = FileNameOf(path);
    std::vector<std::string> fills, origins;
    bool blanks = false;
    for (const CarriedGrant& g : grants) {
        if (g.ctl == Ctl::cmdOnOff)
            blanks = true;
        else
            fills.push_back(std::string(ui::Info(g.ctl).grant));
        // Each origin file is listed once, and names that come out empty are skipped; with no
        // origins at all, the grants are described as set before this file was opened.
        const std::string origin = FileNameOf(g.setWhile);
        if (!origin.empty() && std::find(origins.begin(), origins.end(), origin) == origins.end())
            origins.push_back(origin);
    }
    std::vector<std::string> does;
    if (!fills.empty())
        does.push_back("replaces part of the item list of " + file + " with " + Listed(fills));
    if (blanks)
        does.push_back("blanks the item list of " + file);
    const std::string when = origins.empty() ? "set before " + file + " was opened"
                                             : "set while editing " + Listed(origins);
    return {"Grants from another file", "This save also " + Listed(does) + " (" + when + ").",
        "Save with it, save without it (it is cleared), or cancel the save?"};
}

Question UnmarkedQuestion(const std::string& path)
{
    return {"Not a save state?", "Write into " + FileNameOf(path) + " anyway?",
        "It carries no emulator's mark, not even the header every ZSNES state starts with, so "
        "the values shown may mean nothing and writing them may damage the file."};
}

}  // namespace valdane::workflow
