/*
 * Checks that each character slot's weapon code table turns game codes into list indices and back,
 * and that indices outside the table give none.
 */
#include <gtest/gtest.h>

#include "gamedata/CharacterTables.h"

using namespace valdane::gamedata;

TEST(WeaponCodes, MapBothWaysOverEveryRun)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        const CodeTable& runs = kWeaponCodes[static_cast<std::size_t>(slot)];
        int entries = 0;
        for (int code = 0; code < 256; ++code) {
            // Every code with an index must map back to itself, and the number of such codes must
            // equal the table's entry count.
            if (const auto index = IndexForCode(runs, code)) {
                ++entries;
                EXPECT_EQ(CodeForIndex(runs, *index), code);
            }
        }
        EXPECT_EQ(entries, EntryCount(runs)) << slot;
        EXPECT_EQ(CodeForIndex(runs, -1), std::nullopt);
        EXPECT_EQ(CodeForIndex(runs, entries), std::nullopt);
    }
    // The same code can be entry 16 in slot 0's table and absent from slot 4's, and code 0 has no
    // entry in slot 0's table.
    EXPECT_EQ(IndexForCode(kWeaponCodes[0], 0x4F), 16);
    EXPECT_EQ(IndexForCode(kWeaponCodes[0], 0x00), std::nullopt);
    EXPECT_EQ(IndexForCode(kWeaponCodes[4], 0x4F), std::nullopt);
}
