#include "FuzzChecks.h"
#include "gamedata/WorldState.h"
#include "storage/StateFile.h"

namespace valdane::fuzz {

std::vector<bool> OwnedOffsets(const ui::Surface& ui, const workflow::Process& process)
{
    // The save's own plan, built from the field tables, names every byte it may write; the check
    // then holds the writing to it. (The byte-level tests keep offsets of their own, independent
    // of the tables.)
    std::vector<bool> owned(storage::kMinimumSize, false);
    auto add = [&owned](std::uint32_t offset, std::uint32_t width) {
        for (std::uint32_t k = 0; k < width; ++k)
            owned.at(offset + k) = true;
    };
    bool early = false;
    const gamedata::SavePlan plan = workflow::PlanSave(ui, process, early);
    for (const gamedata::Write& w : plan.Bytes()) {
        switch (w.kind) {
        case gamedata::Write::Kind::Byte:
            add(w.offset, 1);
            break;
        case gamedata::Write::Kind::Int16:
            add(w.offset, 2);
            break;
        case gamedata::Write::Kind::Epoch:
            using E = gamedata::EpochWords;
            for (std::uint32_t word :
                {E::kWordA, E::kWordB, E::kWordD, E::kRefA, E::kRefB, E::kRefDCopy})
                add(word, 2);
            add(E::kMarker, 1);
            break;
        }
    }
    for (const gamedata::WordWrite& w : plan.Words())
        add(w.offset, 2);
    return owned;
}

}  // namespace valdane::fuzz
