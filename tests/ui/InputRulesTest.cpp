/*
 * Checks the text rules of the editor's fields. ByteRule turns typed text into a value from 0 to
 * 255, both when called directly and when the headless window applies it as a ruled field's text
 * changes. The race score field is capped at 65535, fields without a rule keep their text, and
 * ClampByte limits an integer to a byte.
 */
#include "ui/InputRules.h"

#include <gtest/gtest.h>

#include "headless/HeadlessSurface.h"
#include "support/StateFixture.h"

using namespace valdane::ui;

TEST(ByteRule, KeepsByteFieldsInRange)
{
    // The table pins clamping at both ends, keeping of leading digits, 0 for empty or non-numeric
    // text, dropping of spaces, &H hex and exponents, and how halves and near-halves round.
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"300",                "255"},
        {"-5",                 "0"  },
        {"12abc",              "12" },
        {"abc",                "0"  },
        {"",                   "0"  },
        {"1.5",                "2"  },
        {"2.5",                "2"  },
        {"1 2",                "12" },
        {"40000",              "255"},
        {"255",                "255"},
        {"0",                  "0"  },
        {"-40000",             "0"  },
        {"1e9",                "255"},
        {"&HFF",               "255"},
        {"0255",               "255"},
        {"254.5",              "254"},
        {"3.4999999999999999", "3"  },
        {"2.5000000000000001", "3"  },
        {"25e-1",              "2"  },
        {"1e400",              "255"},
        {"-1e400",             "0"  },
    };
    HeadlessSurface ui;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ByteRule(c.typed), c.shown);
        // Through the window the rule runs as the text changes, for any ruled field.
        ui.SetText(Ctl::txtPower, 3, "x");
        ui.SetText(Ctl::txtPower, 3, c.typed);
        EXPECT_EQ(ui.Text(Ctl::txtPower, 3), c.shown);
        // Index -1 addresses a field that is not an array.
        ui.SetText(Ctl::txtSilver, -1, c.typed);
        EXPECT_EQ(ui.Text(Ctl::txtSilver), c.shown);
    }
}

TEST(ByteRule, ChangesOnlyTheElementTyped)
{
    HeadlessSurface ui;
    ui.SetText(Ctl::txtHit, 2, "7");
    ui.SetText(Ctl::txtHit, 3, "300");
    EXPECT_EQ(ui.Text(Ctl::txtHit, 3), "255");
    EXPECT_EQ(ui.Text(Ctl::txtHit, 2), "7");
    // An element never set stays empty, so the rule touched only element 3.
    EXPECT_EQ(ui.Text(Ctl::txtHit, 4), "");
}

TEST(UpperBoundRule, CapsRaceScoresAndLeavesEverythingElse)
{
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"65536",                  "65535"    },
        {"65535",                  "65535"    },
        {"70000.5",                "65535"    },
        {"abc",                    "abc"      },
        {"",                       ""         },
        {"-3",                     "-3"       },
        {"1.5",                    "1.5"      },
        {"65535.5",                "65535"    },
        {"65535.0000000000000001", "65535"    },
        {"65535.000",              "65535.000"},
    };
    HeadlessSurface ui;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ui.SetText(Ctl::txtScore2, -1, c.typed);
        EXPECT_EQ(ui.Text(Ctl::txtScore2), c.shown);
    }
}

TEST(InputRules, FieldsWithoutARuleKeepWhatWasTyped)
{
    HeadlessSurface ui;
    // Letters in array fields and negatives in single fields both survive when no rule applies.
    for (Ctl c : {Ctl::txtLevel, Ctl::txtHPL, Ctl::txtTPN})
        ui.SetText(c, 0, "9x9");
    for (Ctl c : {Ctl::txtBoost, Ctl::txtCHP1, Ctl::txtEHP7})
        ui.SetText(c, -1, "-12345");
    EXPECT_EQ(ui.Text(Ctl::txtLevel, 0), "9x9");
    EXPECT_EQ(ui.Text(Ctl::txtEHP7), "-12345");
}

TEST(ClampByte, LimitsToAByte)
{
    // The extremes of a 16-bit int clamp like any other out-of-range value.
    EXPECT_EQ(ClampByte(256), 255);
    EXPECT_EQ(ClampByte(-1), 0);
    EXPECT_EQ(ClampByte(255), 255);
    EXPECT_EQ(ClampByte(0), 0);
    EXPECT_EQ(ClampByte(32767), 255);
    EXPECT_EQ(ClampByte(-32768), 0);
}
