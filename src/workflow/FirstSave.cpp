/*
 * Tracks the grants that replace file data (the inventory fills and the cmdOnOff blanking) so that
 * the first save can ask about those already set when a file was loaded. m_setWhile holds, for
 * each such grant, the file it was last set while editing. m_carried holds the grants found set at
 * load that no edit or answer has claimed since.
 */
#include "workflow/FirstSave.h"

#include <algorithm>

#include "gamedata/Grants.h"
#include "ui/Texts.h"

namespace valdane::workflow {

using ui::Ctl;

bool ReplacesData(Ctl c)
{
    return c == Ctl::cmdOnOff
        || std::any_of(std::begin(gamedata::kInventoryFills), std::end(gamedata::kInventoryFills),
            [c](const gamedata::InventoryFill& fill) { return fill.ctl == c; });
}

bool GrantSet(const ui::Surface& ui, Ctl c)
{
    // cmdOnOff is a switch, read by comparing its caption with kOn; every other grant is a check
    // box, counted as set only when it reads 1.
    return c == Ctl::cmdOnOff ? ui.Caption(c) == ui::kOn : ui.CheckValue(c) == 1;
}

void FirstSave::GrantEdited(const ui::Surface& ui, Ctl c, const std::string& file)
{
    if (!ReplacesData(c))
        return;
    // An edit stops the grant from being carried and drops its old origin; if it is still set,
    // `file` becomes its new origin.
    std::erase(m_carried, c);
    std::erase_if(m_setWhile, [c](const CarriedGrant& g) { return g.ctl == c; });
    if (GrantSet(ui, c))
        m_setWhile.push_back({c, file});
}

void FirstSave::Loaded(const ui::Surface& ui)
{
    m_unmarkedAnswered = false;
    m_carried.clear();
    for (const gamedata::InventoryFill& fill : gamedata::kInventoryFills)
        Carry(ui, fill.ctl);
    Carry(ui, Ctl::cmdOnOff);
}

void FirstSave::Carry(const ui::Surface& ui, Ctl c)
{
    if (!GrantSet(ui, c))
        return;
    m_carried.push_back(c);
    // Set where no edit told (put back by an undo, say): from before this file, at least.
    if (std::none_of(m_setWhile.begin(), m_setWhile.end(),
            [c](const CarriedGrant& g) { return g.ctl == c; }))
        m_setWhile.push_back({c, {}});
}

void FirstSave::CarriedAnswered(const std::string& file)
{
    for (CarriedGrant& g : m_setWhile)
        if (std::find(m_carried.begin(), m_carried.end(), g.ctl) != m_carried.end())
            g.setWhile = file;
    m_carried.clear();
}

std::vector<CarriedGrant> FirstSave::Carried(const ui::Surface& ui) const
{
    std::vector<CarriedGrant> carried;
    for (const CarriedGrant& g : m_setWhile)
        if (std::find(m_carried.begin(), m_carried.end(), g.ctl) != m_carried.end()
            && GrantSet(ui, g.ctl))
            carried.push_back(g);
    return carried;
}

}  // namespace valdane::workflow
