/*
 * Tests how world-state fields round-trip through fixture::Session. Each test builds a Demo image
 * with single bytes or words replaced, Load fills the headless surface from it, and Save writes
 * the surface back. Bytes then shows what the file holds. The tests cover story lists stored as
 * codes, numbers shown as decimal text, the Epoch switch and the grant check boxes.
 */
#include <gtest/gtest.h>

#include "support/Session.h"

using namespace valdane;
using fixture::Demo;
using fixture::Session;
using fixture::StateImage;
using ui::Ctl;
using workflow::SaveResult;

namespace { }  // namespace

// A stored code selects the list entry that carries it. Save writes back the shown entry's code,
// not the byte that was read: cboDolls with 5 loads as index 1 and saves 0, while 199 loads as
// index 0 and saves 199.
TEST(WorldState, StoryListsLoadAndSaveByTheirCodes)
{
    const struct
    {
        std::uint32_t offset;
        Ctl list;
        int stored;
        int index;
        int saved;  // what a save writes back without an edit
    } cases[] = {
        {0x10C13, Ctl::cboStuff,    7,   0, 7  },
        {0x10C13, Ctl::cboStuff,    165, 3, 165},
        {0x10C13, Ctl::cboStuff,    3,   1, 3  },
        {0x10D4F, Ctl::cboDolls,    5,   1, 0  },
        {0x10D4F, Ctl::cboDolls,    199, 0, 199},
        {0x10C8F, Ctl::cboLuccaMom, 86,  0, 86 },
        {0x10C8F, Ctl::cboLuccaMom, 214, 1, 214},
        {0x10D0A, Ctl::cboDesert,   0,   1, 0  },
        {0x10DAF, Ctl::cboPyr1,     47,  1, 47 },
        {0x10DE5, Ctl::cboMoon,     0,   1, 0  },
        {0x10CB9, Ctl::lstPortal,   7,   7, 7  },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ui::Info(c.list).name) + " " + std::to_string(c.stored));
        // Each case starts from a fresh Demo image in which only the byte under test differs.
        Session s(Demo().Byte(c.offset, static_cast<std::uint8_t>(c.stored)));
        s.Load();
        EXPECT_EQ(s.ui.ListIndex(c.list), c.index);
        ASSERT_EQ(s.Save(), SaveResult::Saved);
        EXPECT_EQ(s.Bytes()[c.offset], c.saved);
    }
}

// The index picked and the code written often differ: cboStuff entry 5 writes 213, and cboDesert
// entry 0 writes 2.
TEST(WorldState, ListEntriesWriteTheirCodes)
{
    Session s(Demo());
    s.Load();
    const struct
    {
        Ctl list;
        int index;
        std::uint32_t offset;
        int code;
    } picks[] = {
        {Ctl::cboStuff,    5, 0x10C13, 213},
        {Ctl::cboLuccaMom, 0, 0x10C8F, 86 },
        {Ctl::cboDesert,   0, 0x10D0A, 2  },
        {Ctl::cboDolls,    1, 0x10D4F, 0  },
        {Ctl::cboPyr1,     0, 0x10DAF, 43 },
        {Ctl::cboMoon,     1, 0x10DE5, 0  },
        {Ctl::lstPortal,   2, 0x10CB9, 2  },
    };
    for (const auto& p : picks)
        s.Set(p.list, -1, p.index);
    ASSERT_EQ(s.Save(), SaveResult::Saved);
    for (const auto& p : picks)
        EXPECT_EQ(s.Bytes()[p.offset], p.code) << ui::Info(p.list).name;
}

// Loaded bytes and words appear as plain decimal text. Saved text above a field's bound is
// clamped: "300" in a byte field writes 255, and "70000" in the word at 0x10D43 writes 0xFF 0xFF.
TEST(WorldState, NumbersLoadAsDecimalTextAndSaveBack)
{
    Session s(Demo()
                  .Byte(0x10C65, 200)
                  .Byte(0x10C66, 0)
                  .Byte(0xCAD, 9)
                  .Byte(0xCCD, 12)
                  .Word(0x10D47, 0xFFFF));
    s.Load();
    EXPECT_EQ(s.ui.Text(Ctl::txtSilver), "200");
    EXPECT_EQ(s.ui.Text(Ctl::txtCats), "0");
    EXPECT_EQ(s.ui.Text(Ctl::txtTimeBoost), "12");
    EXPECT_EQ(s.ui.Text(Ctl::txtScore3), "65535");
    s.ui.SetText(Ctl::txtSilver, -1, "300");
    s.ui.SetText(Ctl::txtScore1, -1, "70000");
    s.ui.SetText(Ctl::txtBoost, -1, "7");
    ASSERT_EQ(s.Save(), SaveResult::Saved);
    const auto bytes = s.Bytes();
    EXPECT_EQ(bytes[0x10C65], 255);
    EXPECT_EQ(bytes[0x10D43], 0xFF);
    EXPECT_EQ(bytes[0x10D44], 0xFF);
    EXPECT_EQ(bytes[0xCAD], 7);
    EXPECT_EQ(bytes[0xCCE], 0);  // the word after the time boost is cleared by every save
    EXPECT_EQ(bytes[0xCCF], 0);
}

// The Demo image shows the Epoch as ON. Changing any single byte the check reads, whether the
// marker at 0xEA7 or a bit of one of the words, shows it as OFF instead.
TEST(WorldState, EpochIsOnOnlyWhenMarkerAndWordsMatch)
{
    const StateImage present = Demo();
    EXPECT_EQ(present.At(0xEA7), 0xA0);
    const struct
    {
        const char* what;
        std::uint32_t offset;
        std::uint8_t value;
        const char* caption;
    } cases[] = {
        {"all match",            0xEA7,  0xA0,                                                "ON" },
        {"marker 159",           0xEA7,  159,                                                 "OFF"},
        {"word B one bit off",   0xEA5,  static_cast<std::uint8_t>(present.At(0xEA5) ^ 0x01), "OFF"},
        {"word D high byte off", 0xD14,  static_cast<std::uint8_t>(present.At(0xD14) ^ 0x80), "OFF"},
        {"reference A off",      0x1A18, static_cast<std::uint8_t>(present.At(0x1A18) + 1),   "OFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case copies the image, so the cases cannot affect one another and At still reads
        // what was loaded.
        StateImage image = present;
        image.Byte(c.offset, c.value);
        Session s(image);
        s.Load();
        EXPECT_EQ(s.ui.Caption(Ctl::cmdEpoch), c.caption);
        // Switched ON, a save makes the state load as ON; reference D goes to its second copy only.
        if (s.ui.Caption(Ctl::cmdEpoch) == "OFF")
            s.ui.Press(Ctl::cmdEpoch);
        ASSERT_EQ(s.Save(), SaveResult::Saved);
        EXPECT_EQ(s.ui.Caption(Ctl::cmdEpoch), "ON");
        const auto bytes = s.Bytes();
        // With the switch ON, the save leaves 0xD13 as loaded, copies 0xD13/0xD14 to
        // 0x110F/0x1110, and copies 0x1A17 to 0xEA3.
        EXPECT_EQ(bytes[0xD13], image.At(0xD13));
        EXPECT_EQ(bytes[0x110F], image.At(0xD13));
        EXPECT_EQ(bytes[0x1110], image.At(0xD14));
        EXPECT_EQ(bytes[0xEA3], image.At(0x1A17));
    }
}

// With the switch OFF, the save leaves the six Epoch bytes as Demo had them. Those bytes already
// pass the check, so the reload shows ON again.
TEST(WorldState, EpochSwitchedOffWritesNothing)
{
    Session s(Demo());
    s.Load();
    s.ui.Press(Ctl::cmdEpoch);
    ASSERT_EQ(s.ui.Caption(Ctl::cmdEpoch), "OFF");
    ASSERT_EQ(s.Save(), SaveResult::Saved);
    const StateImage before = Demo();
    for (std::uint32_t offset : {0xEA3u, 0xEA5u, 0xEA7u, 0xEB2u, 0x110Fu, 0x1110u})
        EXPECT_EQ(s.Bytes()[offset], before.At(offset));
    EXPECT_EQ(s.ui.Caption(Ctl::cmdEpoch), "ON") << "the Epoch is still there";
}

// Unticked grants leave their bytes alone. Ticking one changes only its own bytes: chkPoyozos sets
// 0x10C70 to 0xFF and leaves 0x10C71 as it was.
TEST(WorldState, GrantsWriteOnlyWhenTicked)
{
    const StateImage image = Demo();
    Session s(image);
    s.Load();
    // This first save has nothing ticked, so the grant bytes must all match the image.
    ASSERT_EQ(s.Save(), SaveResult::Saved);
    for (std::uint32_t offset : {0x3866u, 0x3867u, 0x3868u, 0x3869u, 0x10C70u, 0x10C71u, 0x10C72u})
        EXPECT_EQ(s.Bytes()[offset], image.At(offset));
    s.ui.SetCheckValue(Ctl::chkPoyozos, -1, 1);
    ASSERT_EQ(s.Save(), SaveResult::Saved);
    EXPECT_EQ(s.Bytes()[0x10C70], 0xFF);
    EXPECT_EQ(s.Bytes()[0x10C71], image.At(0x10C71));
    s.ui.SetCheckValue(Ctl::chkClones, -1, 1);
    s.ui.SetCheckValue(Ctl::chkMoney, -1, 1);
    ASSERT_EQ(s.Save(), SaveResult::Saved);
    const auto bytes = s.Bytes();
    EXPECT_EQ(bytes[0x10C71], 0xFF);
    EXPECT_EQ(bytes[0x10C72], 0x00);
    // Money writes these four bytes at 0x3866 to 0x3869.
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 0x3866, bytes.begin() + 0x386A)),
        (std::vector<std::uint8_t>{0x7F, 0x96, 0x98, 0x00}));
    EXPECT_EQ(s.ui.CheckValue(Ctl::chkMoney), 1) << "grants stay ticked across the reload";
    EXPECT_EQ(s.ui.Text(Ctl::txtMoney), "99999999");
}
