/*
 * Turns the grant boxes into byte writes on a SavePlan. Ticked tech boxes set a character's tech
 * byte and its run of 0xE0 bytes. Ticked item boxes lay item codes into consecutive slots, each
 * with a full stack. Both functions only append, so the order of the appends here is the order the
 * plan is written.
 */
#include "gamedata/Grants.h"

#include "ui/Texts.h"

namespace valdane::gamedata {

void PlanTechGrants(const ui::Surface& ui, SavePlan& plan)
{
    // Slots are visited in kTechOrder, so their writes reach the plan in that order; a slot whose
    // run has count 0 gets only its tech byte.
    for (int slot : kTechOrder) {
        if (ui.CheckValue(Ctl::chkTechs, slot) != 1)
            continue;
        plan.Byte(kTechBytes + static_cast<std::uint32_t>(slot), 0xFF);
        const TechRun& run = kTechRuns[static_cast<std::size_t>(slot)];
        for (int k = 0; k < run.count; ++k)
            plan.Byte(run.first + static_cast<std::uint32_t>(k), 0xE0);
    }
    if (ui.CheckValue(Ctl::chk3DTechs) == 1) {
        for (int k = 0; k < kTripleTechCount; ++k)
            plan.Byte(kTripleTechs + static_cast<std::uint32_t>(k), 0x80);
        plan.Byte(kTripleTechs + kTripleTechCount, 0x00);
    }
}

void PlanInventoryGrants(const ui::Surface& ui, SavePlan& plan)
{
    for (const InventoryFill& fill : kInventoryFills) {
        if (ui.CheckValue(fill.ctl) != 1)
            continue;
        auto slot = static_cast<std::uint32_t>(fill.firstSlot);
        // slot keeps counting across runs, so weapons fill slots 0..71 and code 59 lands in slot
        // 72; the quantity loop then covers exactly the slots just filled.
        for (const ItemRun& run : fill.runs)
            for (int code = run.firstCode; code <= run.lastCode; ++code)
                plan.Byte(kItemCodes + slot++, code);
        for (auto s = static_cast<std::uint32_t>(fill.firstSlot); s < slot; ++s)
            plan.Byte(kQuantities + s, kFullStack);
    }
    // Blanking comes after the fills, so it wins over them.
    if (ui.Caption(Ctl::cmdOnOff) == ui::kOn) {
        for (std::uint32_t table : {kItemCodes, kQuantities})
            for (int s = 0; s < kBlankedSlots; ++s)
                plan.Byte(table + static_cast<std::uint32_t>(s), 0);
    }
}

}  // namespace valdane::gamedata
