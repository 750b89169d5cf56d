/*
 * Checks that SavePlan::WordFromText turns the text of one element into either a word for the
 * given offset or a problem that keeps the rejected text and the bound 0xFFFF, never both.
 */
#include "gamedata/SavePlan.h"

#include <gtest/gtest.h>

#include "headless/HeadlessSurface.h"

using namespace valdane;
using ui::Ctl;

// A word's text is read once, when the plan is made: what the plan holds is what is written.
TEST(SavePlan, WordTextsBecomeValuesOrProblems)
{
    // An empty value marks text that must be refused. The " 2.5 " row shows that surrounding
    // spaces and a decimal are accepted and give 2.
    const struct
    {
        const char* text;
        std::optional<std::uint16_t> value;
    } cases[] = {
        {"0",     0     },
        {"255",   255   },
        {"256",   256   },
        {"4660",  0x1234},
        {"65535", 0xFFFF},
        {" 2.5 ", 2     },
        {"",      {}    },
        {"abc",   {}    },
        {"-1",    {}    },
        {"65536", {}    },
        {"1e3",   {}    },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ui::HeadlessSurface ui;
        ui.SetText(Ctl::txtHPL, 2, c.text);
        gamedata::SavePlan plan;
        // The offset given here has to come back unchanged in the word, so the same constant is
        // checked below.
        plan.WordFromText(ui, Ctl::txtHPL, 2, 0x32B6);
        if (c.value) {
            ASSERT_EQ(plan.Words().size(), 1u);
            EXPECT_EQ(plan.Words()[0].offset, 0x32B6u);
            EXPECT_EQ(plan.Words()[0].value, *c.value);
            EXPECT_TRUE(plan.Problems().empty());
        } else {
            EXPECT_TRUE(plan.Words().empty());
            ASSERT_EQ(plan.Problems().size(), 1u);
            EXPECT_EQ(plan.Problems()[0].text, c.text);
            // A refused word reports 0xFFFF as its upper bound, including for "-1", which fails
            // below zero.
            EXPECT_EQ(plan.Problems()[0].max, 0xFFFFu);
        }
    }
}
