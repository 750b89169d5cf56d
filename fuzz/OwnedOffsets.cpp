#include "FuzzChecks.h"
#include "gamedata/BattleHp.h"
#include "gamedata/CharacterTables.h"
#include "gamedata/Grants.h"
#include "gamedata/WorldState.h"
#include "storage/StateFile.h"
#include "ui/Texts.h"

namespace valdane::fuzz {

using ui::Ctl;

namespace {

class OffsetSet
{
public:
    explicit OffsetSet(std::vector<bool>& owned)
        : m_owned(owned)
    { }
    void Add(std::uint32_t offset, std::uint32_t width = 1)
    {
        for (std::uint32_t k = 0; k < width; ++k)
            m_owned.at(offset + k) = true;
    }

private:
    std::vector<bool>& m_owned;
};

void AddRecord(OffsetSet& set, const ui::Surface& ui, int slot)
{
    const std::uint32_t base = gamedata::RecordBase(slot);
    for (const gamedata::RecordField& f : gamedata::kSlotWords)
        set.Add(base + f.rel, 2);
    for (const gamedata::RecordField& f : gamedata::kSlotBytes)
        set.Add(base + f.rel);
    // Three overlapping 16-bit writes reach one byte past the three experience bytes.
    if (ui.CheckValue(Ctl::chkExp, slot) == 1)
        set.Add(base + gamedata::kExperience, gamedata::kMaxExperience.size() + 1);
    set.Add(base + gamedata::kAutoRevive, 2);
    for (std::uint8_t rel :
        {gamedata::kHelmet.rel, gamedata::kArmor.rel, gamedata::kWeapon, gamedata::kAccessory.rel})
        set.Add(base + rel);
}

void AddGrants(OffsetSet& set, const ui::Surface& ui)
{
    for (int slot = 0; slot < gamedata::kSlots; ++slot) {
        if (ui.CheckValue(Ctl::chkTechs, slot) != 1)
            continue;
        set.Add(gamedata::kTechBytes + static_cast<std::uint32_t>(slot));
        const gamedata::TechRun& run = gamedata::kTechRuns[static_cast<std::size_t>(slot)];
        set.Add(run.first, static_cast<std::uint32_t>(run.count));
    }
    if (ui.CheckValue(Ctl::chk3DTechs) == 1)
        set.Add(gamedata::kTripleTechs, gamedata::kTripleTechCount + 1);
    if (ui.CheckValue(Ctl::chkMoney) == 1)
        set.Add(gamedata::kMoney, 4);
    if (ui.CheckValue(Ctl::chkPoyozos) == 1)
        set.Add(gamedata::kPoyozos);
    if (ui.CheckValue(Ctl::chkClones) == 1)
        set.Add(gamedata::kClones, 2);
    if (ui.Caption(Ctl::cmdOnOff) == ui::kOn) {
        set.Add(gamedata::kItemCodes, gamedata::kBlankedSlots);
        set.Add(gamedata::kQuantities, gamedata::kBlankedSlots);
    }
    for (const gamedata::InventoryFill& fill : gamedata::kInventoryFills) {
        if (ui.CheckValue(fill.ctl) != 1)
            continue;
        std::uint32_t count = 0;
        for (const gamedata::ItemRun& run : fill.runs)
            count += static_cast<std::uint32_t>(run.lastCode - run.firstCode + 1);
        const auto first = static_cast<std::uint32_t>(fill.firstSlot);
        set.Add(gamedata::kItemCodes + first, count);
        set.Add(gamedata::kQuantities + first, count);
    }
}

void AddWorld(OffsetSet& set, const ui::Surface& ui)
{
    using gamedata::EpochWords;
    for (const gamedata::ChoiceField* f :
        {&gamedata::kStuff, &gamedata::kLuccaMom, &gamedata::kPortal, &gamedata::kDesert,
            &gamedata::kDolls, &gamedata::kPyramid, &gamedata::kMoon})
        set.Add(f->offset);
    for (const gamedata::ByteField* f :
        {&gamedata::kSilver, &gamedata::kCats, &gamedata::kBoost, &gamedata::kTimeBoost})
        set.Add(f->offset);
    set.Add(gamedata::kAfterTimeBoost, 2);
    for (const gamedata::ByteField& f : gamedata::kScores)
        set.Add(f.offset, 2);
    if (ui.Caption(Ctl::cmdEpoch) == ui::kOn) {
        for (std::uint32_t word : {EpochWords::kWordA, EpochWords::kWordB, EpochWords::kWordD,
                 EpochWords::kRefA, EpochWords::kRefB, EpochWords::kRefDCopy})
            set.Add(word, 2);
        set.Add(EpochWords::kMarker);
    }
    for (std::size_t k = 0; k < gamedata::kBattleHp.size(); ++k)
        set.Add(gamedata::BattleHpOffset(k), 2);
}

}  // namespace

std::vector<bool> OwnedOffsets(const ui::Surface& ui, const workflow::Process& process)
{
    std::vector<bool> owned(storage::kMinimumSize, false);
    OffsetSet set(owned);
    for (int slot = 0; slot < gamedata::kSlots; ++slot) {
        set.Add(gamedata::RecordBase(slot) + gamedata::kIdentity);
        const bool changed = process.NameFaceChanged[static_cast<std::size_t>(slot)];
        if (!changed)
            AddRecord(set, ui, slot);
        // A changed seventh record ends the save after the records.
        if (changed && slot == gamedata::kSlots - 1)
            return owned;
    }
    AddGrants(set, ui);
    AddWorld(set, ui);
    return owned;
}

}  // namespace valdane::fuzz
