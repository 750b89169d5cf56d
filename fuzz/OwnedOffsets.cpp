#include "FuzzChecks.h"
#include "storage/StateFile.h"

namespace valdane::fuzz {

std::vector<bool> OwnedOffsets(const ui::Surface& ui, const workflow::Process& process)
{
    // The save's own plan, built from the field tables, names every byte it may write; the check
    // then holds the writing to it. (The byte-level tests keep offsets of their own, independent
    // of the tables.)
    std::vector<bool> owned(storage::kMinimumSize, false);
    bool early = false;
    for (std::uint32_t offset : gamedata::WrittenOffsets(workflow::PlanSave(ui, process, early)))
        owned.at(offset) = true;
    return owned;
}

}  // namespace valdane::fuzz
