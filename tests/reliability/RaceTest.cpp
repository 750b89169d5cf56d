// The short race: a few runs of each kind of state against each kind of writer. scripts/race.sh
// runs hundreds and records the figures.
#include "Race.h"

#include <gtest/gtest.h>

using namespace valdane;

TEST(Race, TheEmulatorsSaveIsNeverLostAndExitZeroMeansSaved)
{
    unsigned seed = 1;
    for (const std::string& kind : race::Kinds())
        for (race::Writer writer : race::Writers()) {
            const race::Tally t = race::Race(VALDANE_STATE_EXE, kind, writer, 3, seed++);
            SCOPED_TRACE(t.Summary());
            EXPECT_TRUE(t.ok());
            for (const std::string& f : t.faults)
                ADD_FAILURE() << f;
        }
}
