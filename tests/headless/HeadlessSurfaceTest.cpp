/*
 * Tests the headless surface's start-up state and the handlers that react to it. The reactions
 * covered are switch captions, the money mirror, the special-stuff description, portal pictures,
 * location messages, tab-strip pages with Ctrl+Tab, and the scrolling caption timer. Each test
 * builds its own HeadlessSurface, so no state carries over between tests.
 */
#include "headless/HeadlessSurface.h"

#include <gtest/gtest.h>

#include "handlers/Handlers.h"
#include "ui/Strips.h"
#include "ui/Texts.h"

using namespace valdane::ui;

// Walks every control in kControls and every element it has. Lists start unselected, checks start
// at 0, and text boxes start empty. txtMoney is checked as text whatever kind it has.
TEST(HeadlessSurface, StartsInTheWindowsStartUpState)
{
    HeadlessSurface ui;
    for (const ControlInfo& info : kControls) {
        SCOPED_TRACE(info.name);
        // A control with no elements runs the loop once, with i = -1 addressing the control
        // itself.
        const int first = info.elements == 0 ? -1 : info.firstElement;
        const int last = info.elements == 0 ? -1 : info.firstElement + info.elements - 1;
        for (int i = first; i <= last; ++i) {
            if (info.kind == Kind::List) {
                EXPECT_EQ(ui.ListIndex(info.id, i), -1);
            } else if (info.kind == Kind::Check) {
                EXPECT_EQ(ui.CheckValue(info.id, i), 0);
            } else if (info.kind == Kind::Text || info.id == Ctl::txtMoney) {
                EXPECT_EQ(ui.Text(info.id, i), "");
            }
        }
    }
    EXPECT_EQ(ui.Caption(Ctl::cmdAR, 6), "Disabled");
    EXPECT_EQ(ui.Caption(Ctl::cmdEpoch), "OFF");
    EXPECT_EQ(ui.Caption(Ctl::cmdOnOff), "OFF");
    EXPECT_EQ(ui.Caption(Ctl::lblEditor, 140), "");
    // txtEpoch starts out holding the help text rather than empty.
    EXPECT_EQ(ui.Text(Ctl::txtEpoch), kEpochHelpText);
    EXPECT_EQ(ui.Caption(Ctl::chkExp, 0), "Max Experience Ponits");
    // Tabs are numbered from 1, so each strip starts on its first page.
    for (Ctl strip : {Ctl::tbsOptions, Ctl::tbsMisc1, Ctl::tbsMisc2})
        EXPECT_EQ(ui.SelectedTab(strip), 1);
    EXPECT_EQ(ui.TabCount(Ctl::tbsOptions), 7);
    EXPECT_EQ(ui.TabCount(Ctl::tbsMisc1), 4);
    EXPECT_EQ(ui.TabCount(Ctl::tbsMisc2), 6);
    EXPECT_TRUE(ui.Messages().empty());
}

// SetListIndex returns false for an index past the list's end or below -1, and the selection stays
// as it was. An index of -1 is accepted and clears the selection.
TEST(HeadlessSurface, RefusesListIndicesOutsideTheList)
{
    HeadlessSurface ui;
    ASSERT_TRUE(ui.SetListIndex(Ctl::cboWeaponAyla, -1, 2));
    EXPECT_FALSE(ui.SetListIndex(Ctl::cboWeaponAyla, -1, 5));
    EXPECT_FALSE(ui.SetListIndex(Ctl::cboWeaponAyla, -1, -2));
    EXPECT_EQ(ui.ListIndex(Ctl::cboWeaponAyla), 2);  // the third "Fist", not the first
    EXPECT_TRUE(ui.SetListIndex(Ctl::cboNameFace, 3, 5));  // any slot may carry any name
    EXPECT_TRUE(ui.SetListIndex(Ctl::cboWeaponAyla, -1, -1));
    EXPECT_EQ(ui.ListIndex(Ctl::cboWeaponAyla), -1);
}

// A press sets OFF to ON and any other caption to OFF. Three presses from OFF therefore end on ON,
// and "odd" becomes OFF. Each cmdAR element toggles on its own, and any caption other than
// "Disabled" goes to "Disabled".
TEST(Switches, ToggleTheirCaptions)
{
    HeadlessSurface ui;
    for (int k = 0; k < 3; ++k)
        ui.Press(Ctl::cmdEpoch);
    EXPECT_EQ(ui.Caption(Ctl::cmdEpoch), "ON");
    ui.SetCaption(Ctl::cmdOnOff, -1, "odd");
    ui.Press(Ctl::cmdOnOff);
    EXPECT_EQ(ui.Caption(Ctl::cmdOnOff), "OFF");
    ui.Press(Ctl::cmdAR, 4);
    EXPECT_EQ(ui.Caption(Ctl::cmdAR, 4), "Enabled");
    EXPECT_EQ(ui.Caption(Ctl::cmdAR, 3), "Disabled");
    ui.SetCaption(Ctl::cmdAR, 4, "weird");
    ui.Press(Ctl::cmdAR, 4);
    EXPECT_EQ(ui.Caption(Ctl::cmdAR, 4), "Disabled");
}

// txtMoney shows "99999999" while chkMoney is ticked and is empty otherwise.
TEST(MoneyMirror, FollowsTheCheckBox)
{
    HeadlessSurface ui;
    ui.SetCheckValue(Ctl::chkMoney, -1, 1);
    EXPECT_EQ(ui.Text(Ctl::txtMoney), "99999999");
    ui.SetCheckValue(Ctl::chkMoney, -1, 0);
    EXPECT_EQ(ui.Text(Ctl::txtMoney), "");
}

// Selecting a cboStuff entry sets the caption of lblEditor element 140 to that entry's
// kStuffDescriptions text. Clearing the selection keeps the last description, and entry 5's text
// ends with a space.
TEST(SpecialStuff, DescribesTheChosenStage)
{
    HeadlessSurface ui;
    ASSERT_TRUE(ui.SetListIndex(Ctl::cboStuff, -1, 4));
    EXPECT_EQ(ui.Caption(Ctl::lblEditor, 140),
        "You have the Pendantd and CAN access the wings of time from the end of time.");
    ASSERT_TRUE(ui.SetListIndex(Ctl::cboStuff, -1, -1));  // no selection keeps the text
    EXPECT_EQ(ui.Caption(Ctl::lblEditor, 140), kStuffDescriptions[4]);
    ASSERT_TRUE(ui.SetListIndex(Ctl::cboStuff, -1, 5));
    EXPECT_EQ(ui.Caption(Ctl::lblEditor, 140).back(), ' ');
}

// Only the selected portal's picture sits at left 360, and every other picture moves to -20000.
// The earlier pick, 6, goes back off the strip.
TEST(Portals, ShowOnlyThePictureOfTheSelectedEntry)
{
    HeadlessSurface ui;
    ASSERT_TRUE(ui.SetListIndex(Ctl::lstPortal, -1, 6));
    ASSERT_TRUE(ui.SetListIndex(Ctl::lstPortal, -1, 2));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ui.Left(Ctl::imgPortal, i), i == 2 ? 360 : -20000) << i;
}

// The two buttons are captioned with each other's names. Each message is titled with its button's
// caption, and both messages carry one shared text with no icon.
TEST(LocationButtons, ShowTheMessageUnderEachOthersTitle)
{
    HeadlessSurface ui;
    ui.Press(Ctl::cmdPoyozos);  // the button captioned "Clones Location"
    ui.Press(Ctl::cmdClones);  // captioned "Poyozos Location"
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Caption(Ctl::cmdPoyozos), "Clones Location");
    EXPECT_EQ(ui.Messages()[0].title, "Clones [Location]");
    EXPECT_EQ(ui.Messages()[1].title, "Poyozos [Location]");
    EXPECT_EQ(ui.Messages()[0].text, ui.Messages()[1].text);
    EXPECT_EQ(ui.Messages()[0].icon, Icon::None);
    const std::string& text = ui.Messages()[0].text;
    // An rfind starting at position 0 that returns 0 confirms the text begins with this line.
    EXPECT_EQ(text.rfind("Chrono: Chrono´s House at Chrono´s House-->1000AD\r\n\r\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 4), "BC\r\n");
}

// Page index is tab minus one. Tab 3 plus Ctrl+Tab gives tab 4, which puts page 3 at left 240 and
// enables it, while the other pages sit at -20000 and are disabled. Tab 2 of tbsMisc1 shows page 1
// at 4920.
TEST(TabStrips, ShowOnlyTheSelectedPage)
{
    HeadlessSurface ui;
    ui.SelectTab(Ctl::tbsOptions, 3);  // Lucca
    OnTabKeyDown(ui, Ctl::tbsOptions, kTabKey, kCtrlMask);  // Robo
    EXPECT_EQ(ui.SelectedTab(Ctl::tbsOptions), 4);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ui.Left(Ctl::picOptions, i), i == 3 ? 240 : -20000) << i;
        EXPECT_EQ(ui.Enabled(Ctl::picOptions, i), i == 3) << i;
    }
    ui.SelectTab(Ctl::tbsMisc1, 2);  // Race
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ui.Left(Ctl::picOptionsMisc1, i), i == 1 ? 4920 : -20000) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ui.Left(Ctl::picOptionsMisc2, i), 4920) << "other strips stay as they were";
}

TEST(TabStrips, CtrlTabWrapsAndOtherKeysDoNothing)
{
    HeadlessSurface ui;
    // Each strip is paired with its tab count, so that selecting the last tab sets up the wrap.
    for (auto [strip, last] : {
             std::pair{Ctl::tbsOptions, 7},
             {Ctl::tbsMisc1,   4},
             {Ctl::tbsMisc2,   6}
    }) {
        ui.SelectTab(strip, last);
        // Ctrl+Tab from the last tab wraps to tab 1, and its first page moves to the strip's
        // pageLeft.
        OnTabKeyDown(ui, strip, kTabKey, kCtrlMask);
        EXPECT_EQ(ui.SelectedTab(strip), 1);
        EXPECT_EQ(ui.Left(StripOf(strip).pages, 0), StripOf(strip).pageLeft);
        // Tab with no modifier, Shift, Ctrl+Shift, Ctrl+Alt and Ctrl+A each leave the selected tab
        // unchanged.
        for (int shift : {0, kShiftMask, kCtrlMask | kShiftMask, kCtrlMask | kAltMask}) {
            OnTabKeyDown(ui, strip, kTabKey, shift);
            EXPECT_EQ(ui.SelectedTab(strip), 1) << shift;
        }
        OnTabKeyDown(ui, strip, 'A', kCtrlMask);
        EXPECT_EQ(ui.SelectedTab(strip), 1);
    }
}

// Each tick moves the caption 25 to the left, so 156 ticks from 0 reach -3900. The next tick wraps
// it to 5175, and the tick after that continues at 5150.
TEST(ScrollingCaption, WrapsAfterLeavingTheStrip)
{
    int left = 0;
    for (int tick = 1; tick <= 156; ++tick)
        left = tmrScroll_Timer(left);
    EXPECT_EQ(left, -3900);
    left = tmrScroll_Timer(left);
    EXPECT_EQ(left, 5175);
    EXPECT_EQ(tmrScroll_Timer(left), 5150);
}
