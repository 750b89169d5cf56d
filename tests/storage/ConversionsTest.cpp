#include "storage/Conversions.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace valdane::storage;

TEST(HexToNumber, ReadsHexTextAndRejectsTheRest)
{
    const struct
    {
        const char* text;
        std::uint64_t expected;
    } cases[] = {
        {"FF",        255        },
        {"&hff",      255        },
        {"&HFF",      255        },
        {"",          0          },
        {"&H",        0          },
        {"1G",        0          },
        {"FFFFFFFF",  4294967295u},
        {"80000000",  2147483648u},
        {"123456789", 591751049  },
        {"0012",      18         },
        {" 1",        0          },
        {"&H&H1",     0          },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HexToNumber(c.text), c.expected);
    }
}

TEST(WordToUnsigned, GivesTheStoredWord)
{
    EXPECT_EQ(WordToUnsigned(-1), 65535u);
    EXPECT_EQ(WordToUnsigned(-32768), 32768u);
    EXPECT_EQ(WordToUnsigned(0), 0u);
    EXPECT_EQ(WordToUnsigned(32767), 32767u);
    for (int v = -32768; v <= 32767; v += 7)
        ASSERT_EQ(
            WordToUnsigned(static_cast<std::int16_t>(v)), static_cast<std::uint32_t>(v) & 0xFFFF);
}

TEST(ParseFieldNumber, AcceptsOnlyWholeNumbersInRangeAfterRounding)
{
    const struct
    {
        const char* text;
        std::optional<std::uint32_t> expected;
    } cases[] = {
        {"0",                    0           },
        {"255",                  255         },
        {" 12 ",                 12          },
        {"\t7",                  7           },
        {"1.5",                  2           },
        {"2.5",                  2           },
        {"2.51",                 3           },
        {"0.49",                 0           },
        {"255.5",                std::nullopt},
        {"254.5",                254         },
        {".5",                   0           },
        {"7.",                   7           },
        {"00012",                12          },
        {"256",                  std::nullopt},
        {"",                     std::nullopt},
        {"  ",                   std::nullopt},
        {"abc",                  std::nullopt},
        {"12abc",                std::nullopt},
        {"-1",                   std::nullopt},
        {"-0",                   std::nullopt},
        {"+3",                   std::nullopt},
        {"1 2",                  std::nullopt},
        {"1e2",                  std::nullopt},
        {".",                    std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseFieldNumber(c.text, 255), c.expected);
    }
    EXPECT_EQ(ParseFieldNumber("65535", 65535), 65535u);
    EXPECT_EQ(ParseFieldNumber("65536", 65535), std::nullopt);
}

TEST(LeadingNumber, ReadsAsMuchOfANumberAsThereIs)
{
    const struct
    {
        const char* text;
        double expected;
    } cases[] = {
        {"12abc",  12  },
        {"abc",    0   },
        {"",       0   },
        {"1 2",    12  },
        {"-5",     -5  },
        {"+5",     5   },
        {"1.5",    1.5 },
        {"1e3",    1000},
        {"1D2",    100 },
        {"1e",     1   },
        {"1e+",    1   },
        {"&HFF",   255 },
        {"&hff",   255 },
        {"&O17",   15  },
        {"&X1",    0   },
        {".5",     0.5 },
        {"-",      0   },
        {"3-4",    3   },
        {"\t4\n2", 42  },
        {"1e-400", 0   },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.expected);
    }
    EXPECT_TRUE(std::isinf(LeadingNumber("1e400")));
}
