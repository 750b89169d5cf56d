/*
 * Loads a fixture state through a Session, ticks grant boxes in the window, saves, and compares
 * the file's bytes to show that each grant writes only its own bytes.
 */
#include <gtest/gtest.h>

#include "support/Session.h"

using namespace valdane;
using fixture::Session;
using fixture::StateImage;
using ui::Ctl;

namespace {

// Offsets whose bytes a save with only the given boxes ticked changes among the grant areas.
std::vector<std::uint32_t> ChangedIn(const std::vector<std::uint8_t>& before,
    const std::vector<std::uint8_t>& after, std::uint32_t first, std::uint32_t last)
{
    // Scans first..last inclusive; both vectors must reach last.
    std::vector<std::uint32_t> changed;
    for (std::uint32_t o = first; o <= last; ++o)
        if (before[o] != after[o])
            changed.push_back(o);
    return changed;
}

}  // namespace

// Each ticked tech box writes 0xFF to one byte per slot and 0xE0 to a run of bytes whose length
// depends on the slot; slot 6 has no 0xE0 run.
TEST(TechGrants, WriteEachCharactersBytesOnly)
{
    const struct
    {
        std::vector<int> ticked;
        std::vector<std::uint32_t> ff;
        std::vector<std::uint32_t> e0;
    } cases[] = {
        {{0},    {0x344A},         {0x3451, 0x3452, 0x3453, 0x3454, 0x3455}},
        {{1},    {0x344B},         {0x3456, 0x3457, 0x3458, 0x3459}        },
        {{2, 3}, {0x344C, 0x344D}, {0x345A, 0x345B, 0x345C, 0x345D}        },
        {{4, 5}, {0x344E, 0x344F}, {0x345E, 0x345F}                        },
        {{6},    {0x3450},         {}                                      },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticked.front());
        // Start from bytes that differ from what a grant writes, so every write shows.
        StateImage image = StateImage().Plausible(5);
        // Filling the grant area with 0x11 first means a byte left as 0x11 was not written.
        for (std::uint32_t o = 0x344A; o <= 0x346A; ++o)
            image.Byte(o, 0x11);
        Session s(image);
        s.Load();
        for (int slot : c.ticked)
            s.ui.SetCheckValue(Ctl::chkTechs, slot, 1);
        ASSERT_EQ(s.Save(), workflow::SaveResult::Saved);
        const auto after = s.Bytes();
        std::vector<std::uint32_t> expected = c.ff;
        expected.insert(expected.end(), c.e0.begin(), c.e0.end());
        std::sort(expected.begin(), expected.end());
        // The expected list is sorted because ChangedIn reports offsets in ascending order.
        EXPECT_EQ(ChangedIn(image.Bytes(), after, 0x344A, 0x346A), expected);
        for (std::uint32_t o : c.ff)
            EXPECT_EQ(after[o], 0xFF);
        for (std::uint32_t o : c.e0)
            EXPECT_EQ(after[o], 0xE0);
    }
}

// Triple techs set ten bytes to 0x80 and 0x346A to 0, and leave the byte just before them, 0x345F,
// as it was.
TEST(TechGrants, TripleTechs)
{
    Session s(StateImage().Plausible(5));
    s.Load();
    s.ui.SetCheckValue(Ctl::chk3DTechs, -1, 1);
    ASSERT_EQ(s.Save(), workflow::SaveResult::Saved);
    const auto bytes = s.Bytes();
    for (std::uint32_t o = 0x3460; o <= 0x3469; ++o)
        EXPECT_EQ(bytes[o], 0x80);
    EXPECT_EQ(bytes[0x346A], 0x00);
    EXPECT_EQ(bytes[0x345F], StateImage().Plausible(5).At(0x345F));
}

TEST(InventoryGrants, FillOnlyTheirOwnSlots)
{
    // Weapons are codes 1 to 82 without 27–30, 42–45, 58 and 59, with 59 added back at the end: 82
    // - 10 + 1 = 73 entries.
    std::vector<int> weapons;
    for (int code = 1; code <= 82; ++code)
        if (!(code >= 27 && code <= 30) && !(code >= 42 && code <= 45) && code != 58 && code != 59)
            weapons.push_back(code);
    weapons.push_back(59);
    auto range = [](int first, int last) {
        std::vector<int> codes;
        for (int c = first; c <= last; ++c)
            codes.push_back(c);
        return codes;
    };
    const struct
    {
        Ctl box;
        int firstSlot;
        std::vector<int> codes;
    } cases[] = {
        {Ctl::chkItemWeapon, 0,         weapons},
        { Ctl::chkItemHelmet,                73, range(124,    147)},
        { Ctl::chkItemArmor,                97,  range(91,    122)},
        { Ctl::chkItemAcc,               129, range(149,    187)},
        { Ctl::chkItemGood,               168, range(189,    232)},
    };
    ASSERT_EQ(weapons.size(), 73u);
    const StateImage image = StateImage().Plausible(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(ui::Info(c.box).name);
        Session s(image);
        s.Load();
        s.ui.SetCheckValue(c.box, -1, 1);
        ASSERT_EQ(s.Save(), workflow::SaveResult::Saved);
        const auto after = s.Bytes();
        const auto last
            = static_cast<std::uint32_t>(c.firstSlot + static_cast<int>(c.codes.size()) - 1);
        // The item codes at 0x3013 and the counts at 0x3113 are checked side by side for all 256
        // slots: a filled slot holds its code with a count of 99, and every other slot keeps the
        // loaded bytes.
        for (std::uint32_t slot = 0; slot < 256; ++slot) {
            const bool filled = slot >= static_cast<std::uint32_t>(c.firstSlot) && slot <= last;
            const auto code = filled ? c.codes[slot - static_cast<std::uint32_t>(c.firstSlot)]
                                     : image.At(0x3013 + slot);
            ASSERT_EQ(after[0x3013 + slot], code) << slot;
            ASSERT_EQ(after[0x3113 + slot], filled ? 99 : image.At(0x3113 + slot)) << slot;
        }
    }
}

// Pressing cmdOnOff zeroes slots 0 to 242 in both tables whether or not any fill box is ticked,
// and leaves slot 243 as it was.
TEST(InventoryGrants, BlankingWinsOverFillsAndStopsAtSlot243)
{
    for (bool fills : {false, true}) {
        SCOPED_TRACE(fills);
        const StateImage image = StateImage().Plausible(5);
        Session s(image);
        s.Load();
        if (fills)
            for (Ctl box : {Ctl::chkItemWeapon, Ctl::chkItemHelmet, Ctl::chkItemArmor,
                     Ctl::chkItemAcc, Ctl::chkItemGood})
                s.ui.SetCheckValue(box, -1, 1);
        s.ui.Press(Ctl::cmdOnOff);
        ASSERT_EQ(s.Save(), workflow::SaveResult::Saved);
        const auto after = s.Bytes();
        for (std::uint32_t slot = 0; slot < 243; ++slot) {
            ASSERT_EQ(after[0x3013 + slot], 0) << slot;
            ASSERT_EQ(after[0x3113 + slot], 0) << slot;
        }
        EXPECT_EQ(after[0x3013 + 243], image.At(0x3013 + 243));
        EXPECT_EQ(after[0x3113 + 243], image.At(0x3113 + 243));
    }
}
