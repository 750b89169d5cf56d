#pragma once

#include <string>
#include <vector>

#include "ui/Surface.h"
#include "workflow/Questions.h"
#include "workflow/Workflow.h"

namespace valdane::workflow {

// What the window asks once before the first save of each file it opens: whether to write into a
// file that carries no emulator's mark, and whether grants that replace data and were already set
// when the file was opened go into it too. Grants set while the file is open are the user's
// intent for it and are not asked about.
class FirstSave
{
public:
    // The user set or cleared a grant while `file` was open (empty for none).
    void GrantEdited(const ui::Surface& ui, ui::Ctl c, const std::string& file);
    // A file was loaded: every question is open again, and the grants that replace data and are
    // set now came from before.
    void Loaded(const ui::Surface& ui);

    // Those carried grants that are still set, each with where it was set; empty once answered.
    std::vector<CarriedGrant> Carried(const ui::Surface& ui) const;
    // Saved with them into `file`, they count as set while editing it from then on.
    void CarriedAnswered(const std::string& file);
    bool AskUnmarked(const Process& process) const
    {
        return process.unmarked && !m_unmarkedAnswered;
    }
    void UnmarkedAnswered() { m_unmarkedAnswered = true; }

private:
    void Carry(const ui::Surface& ui, ui::Ctl c);

    std::vector<CarriedGrant> m_setWhile;  // where each grant that replaces data was last set
    std::vector<ui::Ctl> m_carried;
    bool m_unmarkedAnswered = false;
};

// The grants that replace what the file holds rather than add to it: the item fills and the
// blanking of the item list.
bool ReplacesData(ui::Ctl c);
bool GrantSet(const ui::Surface& ui, ui::Ctl c);

}  // namespace valdane::workflow
