/*
 * Checks the texts shown when a followed state file changes on disk. The reload notice gives only
 * the file's name, then names each changed control with its old and new value, or says no shown
 * value changed. Past kFollowedChangesNamed changes it counts the rest, and the bar text spells
 * out "edit" or "edits" by count.
 */
#include "workflow/Follow.h"

#include <gtest/gtest.h>

using namespace valdane::workflow;
using valdane::ui::Ctl;

TEST(ReloadedFromDiskText, NamesTheChangedFieldsAndCountsTheRest)
{
    EXPECT_EQ(
        ReloadedFromDiskText("/saves/demo.zs1", "14:03:11",
            {
                {Ctl::txtHPL,   0,  "120",      "340"       },
                {Ctl::cboStuff, -1, "Disabled", "No Pendant"}
    }),
        "Reloaded demo.zs1: changed on disk at 14:03:11 \u2014 Chrono HP (left box) 120 \u2192 "
        "340, Special Stuff Disabled \u2192 No Pendant");
    EXPECT_EQ(ReloadedFromDiskText("demo.zs1", "14:03:11", {}),
        "Reloaded demo.zs1: changed on disk at 14:03:11 \u2014 no value shown here changed");
    // The first kFollowedChangesNamed changes are named and the three beyond them are only
    // counted, so the text ends "and 3 more".
    std::vector<Change> many(kFollowedChangesNamed + 3, Change{Ctl::txtLevel, 1, "1", "2"});
    const std::string text = ReloadedFromDiskText("demo.zs1", "14:03:11", many);
    EXPECT_TRUE(text.ends_with("Marle Level 1 \u2192 2, and 3 more")) << text;
}

TEST(FollowBar, CountsTheEditsAReloadDiscards)
{
    EXPECT_EQ(ChangedOnDiskText("/saves/demo.zs1"), "demo.zs1 changed on disk.");
    EXPECT_EQ(ReloadDiscardingText(1), "Reload (discards 1 edit)");
    EXPECT_EQ(ReloadDiscardingText(3), "Reload (discards 3 edits)");
}
