#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/Controls.h"
#include "workflow/Unsaved.h"

namespace valdane::workflow {

// What the window asks before it does something the user may not expect, and its title. The
// wording lives here, once; the window decides when to ask and which answers it offers.
struct Question
{
    std::string title;
    std::string text;
    std::string detail;  // what exactly is at stake, under the text
};

// "demo.zs1[*] — Valdane Save State Editor v1.01": the open file's name, then the caption; with no
// file open, the caption alone. `mark` stands where the window shows that edits are unsaved.
std::string WindowTitle(const std::string& path, std::string_view mark);

// Before edits that are not saved would be lost: save them, discard them or cancel. `grants`: what
// the next save also applies, when that would change the file.
Question DiscardQuestion(
    const std::string& path, const std::vector<Change>& changes, const std::string& grants);

// A grant that replaces data, set while another file was open, as it reaches this file's first
// save. `setWhile` is the file open when it was set, empty for none.
struct CarriedGrant
{
    ui::Ctl ctl;
    std::string setWhile;
    bool operator==(const CarriedGrant&) const = default;
};
Question CarriedGrantsQuestion(const std::string& path, const std::vector<CarriedGrant>& grants);
// The Edit menu's name for answering it with "Save without it".
inline constexpr std::string_view kCarriedGrantsCleared = "Clear grants carried over";

// Before the first save into a file that carries no emulator's mark.
Question UnmarkedQuestion(const std::string& path);

}  // namespace valdane::workflow
