/*
 * Tests for the save-state slot helpers: SlotOfName parses a file name into game, naming scheme
 * and slot number, or rejects it. SiblingSlots then uses that parse to pick, from a folder
 * listing, the slots that share the opened file's game and scheme, and orders them. SlotMenuText
 * turns a slot, a time string and a newest flag into a menu label.
 */
#include "workflow/Slots.h"

#include <gtest/gtest.h>

using namespace valdane::workflow;

TEST(SlotOfName, KnowsEachEmulatorsNaming)
{
    struct Case
    {
        const char* name;
        std::optional<SlotName> slot;
    };
    // ZSNES names slot 0 ".zst", slots 1 to 9 ".zsN" and 10 upward ".zNN", so "game.z10" is slot
    // 10. Only the last suffix is parsed, so "my.game.z99" keeps "my.game" as its game. The
    // ".state.auto" ending maps to kAutoSlot.
    const Case cases[] = {
        {"game.zst",              SlotName{"game", SlotNaming::Zsnes, 0}                  },
        {"game.zs1",              SlotName{"game", SlotNaming::Zsnes, 1}                  },
        {"game.zs9",              SlotName{"game", SlotNaming::Zsnes, 9}                  },
        {"game.z10",              SlotName{"game", SlotNaming::Zsnes, 10}                 },
        {"my.game.z99",           SlotName{"my.game", SlotNaming::Zsnes, 99}              },
        {"game.000",              SlotName{"game", SlotNaming::Snes9x, 0}                 },
        {"game.009",              SlotName{"game", SlotNaming::Snes9x, 9}                 },
        {"game.state",            SlotName{"game", SlotNaming::RetroArch, 0}              },
        {"game.state1",           SlotName{"game", SlotNaming::RetroArch, 1}              },
        {"game.state12",          SlotName{"game", SlotNaming::RetroArch, 12}             },
        {"game.state.auto",       SlotName{"game", SlotNaming::RetroArch, kAutoSlot}      },
        {"game (USA).state.auto", SlotName{"game (USA)", SlotNaming::RetroArch, kAutoSlot}},
 // Not a slot: another ending, a leading zero, no game name, a backup.
        {"game.zs0",              std::nullopt                                            },
        {"game.z05",              std::nullopt                                            },
        {"game.state01",          std::nullopt                                            },
        {"game.00",               std::nullopt                                            },
        {".zst",                  std::nullopt                                            },
        {"game.zs1.bak",          std::nullopt                                            },
        {"game.srm",              std::nullopt                                            },
        {"zst",                   std::nullopt                                            },
    };
    for (const Case& c : cases) {
        // Each expectation is tagged with its file name, so a failure shows which row broke.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SlotOfName(c.name), c.slot);
    }
}

TEST(SiblingSlots, SameGameAndEmulatorInSlotOrderWithTheAutomaticStateLast)
{
    // The listing mixes in traps: another game ("other", "game2"), a backup, a non-slot ".srm",
    // and other schemes for the same game.
    const std::vector<std::string> folder = {"game.zs2", "game.state.auto", "game.000", "game.zst",
        "game.state", "game.z10", "other.zs1", "game.zs1.bak", "game.state2", "game.zs1",
        "game.009", "game.srm", "game2.state1"};
    auto names = [&](std::string_view open) {
        std::vector<std::string> out;
        for (const Slot& s : SiblingSlots(open, folder))
            out.push_back(s.fileName + "#" + std::to_string(s.number));
        return out;
    };
    // Order is numeric, not by string: "game.z10" sorts after "game.zs2", and ".zst" comes first
    // as slot 0.
    EXPECT_EQ(names("game.zs1"),
        (std::vector<std::string>{"game.zst#0", "game.zs1#1", "game.zs2#2", "game.z10#10"}));
    EXPECT_EQ(names("game.009"), (std::vector<std::string>{"game.000#0", "game.009#9"}));
    // The automatic state comes last even though its number prints as -1, below every numbered
    // slot.
    EXPECT_EQ(names("game.state.auto"),
        (std::vector<std::string>{"game.state#0", "game.state2#2", "game.state.auto#-1"}));
    // A file that is not a slot yields no siblings at all.
    EXPECT_TRUE(names("game.srm").empty());
}

TEST(SlotMenuText, NamesTheSlotItsFileAndTime)
{
    // The auto slot is labelled "Auto" instead of a number, and the true flag appends "(newest)".
    EXPECT_EQ(SlotMenuText({"demo.zs3", 3}, "14:03:11", false), "Slot 3: demo.zs3, 14:03:11");
    EXPECT_EQ(SlotMenuText({"demo.state.auto", kAutoSlot}, "2024-05-01 09:12", true),
        "Auto: demo.state.auto, 2024-05-01 09:12 (newest)");
}
