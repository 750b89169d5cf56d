/*
 * Pins down the number conversions case by case: hex text to a number, a signed 16-bit word to its
 * unsigned value, strict parsing of a field's whole number, lenient reading of a number's leading
 * text, half-to-even rounding into a clamped range, and exact comparison with a whole number.
 * LeadingNumber's result is only ever seen through RoundHalfEven or Compare, so those three are
 * tested together. RoundHalfEven's cases are also fed to ParseFieldNumber, so the typing rule and
 * the lenient reading must agree on the same text.
 */
#include "storage/Conversions.h"

#include <string_view>

#include <gtest/gtest.h>

using namespace valdane::storage;

namespace {
// The clamp range handed to RoundHalfEven is -kBig..kBig. Any value beyond it, such as 1e400, &H
// followed by 24 F digits, or 9223372036854775807.5, must come back as exactly kBig or -kBig.
constexpr std::int64_t kBig = 1'000'000'000'000;
}  // namespace

TEST(HexToNumber, ReadsHexTextAndRejectsTheRest)
{
    // An optional &H or &h prefix is accepted once. Empty text, a bare prefix, a non-hex digit, a
    // leading space or a second prefix all give 0. Leading zeros are fine, and nine digits keep
    // only the low 32 bits: 0x123456789 becomes 0x23456789, which is 591751049.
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
    // The int16 is read as its two's-complement word: -1 is 0xFFFF and -32768 is 0x8000. Negatives
    // map onto 32768..65535 and non-negatives onto themselves.
    EXPECT_EQ(WordToUnsigned(-1), 65535u);
    EXPECT_EQ(WordToUnsigned(-32768), 32768u);
    EXPECT_EQ(WordToUnsigned(0), 0u);
    EXPECT_EQ(WordToUnsigned(32767), 32767u);
    // A stride of 7 samples the whole int16 range against the same rule written as a mask. It ends
    // at 32766, since 32767 is not reached from -32768 in steps of 7.
    for (int v = -32768; v <= 32767; v += 7)
        ASSERT_EQ(
            WordToUnsigned(static_cast<std::int16_t>(v)), static_cast<std::uint32_t>(v) & 0xFFFF);
}

TEST(ParseFieldNumber, AcceptsOnlyWholeNumbersInRangeAfterRounding)
{
    // Whitespace may surround the digits, and a fraction is rounded half to even, so 1.5 and 2.5
    // both give 2. The bound is checked after rounding: 254.5 rounds to 254 and passes, while
    // 255.5 rounds to 256 and fails. Any sign (even on zero), an exponent, inner space, a lone
    // point, trailing letters or a number too long for any integer type gives nullopt.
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
    // The upper bound is the second argument, not fixed: 65535 passes under a bound of 65535 and
    // 65536 does not.
    EXPECT_EQ(ParseFieldNumber("65535", 65535), 65535u);
    EXPECT_EQ(ParseFieldNumber("65536", 65535), std::nullopt);
}

TEST(LeadingNumber, ReadsAsMuchOfANumberAsThereIs)
{
    // Compared through the rounding both rules use, and exactly against 65535.
    const struct
    {
        // Unlike ParseFieldNumber, reading stops at the first character that cannot continue a
        // number, and what was read so far counts: 12abc gives 12, while abc or an empty text give
        // 0. Whitespace inside the digits is skipped, so 1 2 gives 12. A sign is allowed, D serves
        // as an exponent letter like E, and an exponent with no digits is ignored. &H and &O read
        // hex and octal, while &X reads nothing.
        const char* text;
        std::int64_t rounded;
    } cases[] = {
        {"12abc",                      12   },
        {"abc",                        0    },
        {"",                           0    },
        {"1 2",                        12   },
        {"-5",                         -5   },
        {"+5",                         5    },
        {"1e3",                        1000 },
        {"1D2",                        100  },
        {"1e",                         1    },
        {"1e+",                        1    },
        {"&HFF",                       255  },
        {"&hff",                       255  },
        {"&O17",                       15   },
        {"&X1",                        0    },
        {".5",                         0    },
        {"-",                          0    },
        {"3-4",                        3    },
        {"\t4\n2",                     42   },
        {"1e-400",                     0    },
        {"1e400",                      kBig },
        {"-1e400",                     -kBig},
        {"&HFFFFFFFFFFFFFFFFFFFFFFFF", kBig },
        {"1e99999999999999999999",     kBig },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // LeadingNumber's value is only observed after rounding into -kBig..kBig, so each case
        // states the rounded whole number, with underflow giving 0 and overflow the clamp.
        EXPECT_EQ(RoundHalfEven(LeadingNumber(c.text), -kBig, kBig), c.rounded);
    }
}

// Halves and near-halves with more digits than a double holds: the same text must give the same
// whole number to the typing rule and to the save's check.
TEST(RoundHalfEven, DecidesOnTheDecimalDigits)
{
    const struct
    {
        // Rounding goes by every written digit, not by the nearest double. 3.4999999999999999
        // gives 3 although its nearest double is 3.5, which would round to 4. Exponents shift the
        // digits first: 25e-1 is 2.5 and gives 2, while 2500000000000000000001e-21 is just over
        // 2.5 and gives 3. Negative halves go to the even neighbour too, so -2.5 gives -2.
        const char* text;
        std::int64_t rounded;
    } cases[] = {
        {"2.5",                        2   },
        {"3.5",                        4   },
        {"3.4999999999999999",         3   },
        {"2.5000000000000001",         3   },
        {"2.50000000000000000000000",  2   },
        {"2.49999999999999999999999",  2   },
        {"254.50000000000000000001",   255 },
        {"0.5",                        0   },
        {"0.50000000000000000001",     1   },
        {"0.05",                       0   },
        {"25e-1",                      2   },
        {"35E-1",                      4   },
        {"0.0025e3",                   2   },
        {"2500000000000000000001e-21", 3   },
        {"-2.5",                       -2  },
        {"-2.5000000000000001",        -3  },
        {"-0.4",                       0   },
        {"9223372036854775807.5",      kBig},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RoundHalfEven(LeadingNumber(c.text), -kBig, kBig), c.rounded);
        // Only cases ParseFieldNumber could accept are cross-checked: non-negative, within its
        // bound of 255, and with no sign or exponent, both of which it refuses.
        if (c.rounded >= 0 && c.rounded <= 255 && c.text[0] != '-'
            && std::string_view(c.text).find_first_of("eE") == std::string_view::npos) {
            EXPECT_EQ(ParseFieldNumber(c.text, 255), c.rounded);
        }
    }
}

TEST(Compare, ComparesExactlyWithAWholeNumber)
{
    const struct
    {
        // Compare returns -1, 0 or 1 as the text's number is below, equal to or above the whole
        // number, deciding on every digit. 65535.0000000000000001 is above 65535 even though no
        // double lies between them. An empty text counts as 0, and 0.1 is above the lowest int64,
        // so the whole number's full range is covered.
        const char* text;
        std::int64_t whole;
        int expected;
    } cases[] = {
        {"65535",                  65535,                    0 },
        {"65535.0000",             65535,                    0 },
        {"65535.0000000000000001", 65535,                    1 },
        {"65534.9999999999999999", 65535,                    -1},
        {"6.5535e4",               65535,                    0 },
        {"1e5",                    65535,                    1 },
        {"-70000",                 65535,                    -1},
        {"",                       0,                        0 },
        {"-0.1",                   0,                        -1},
        {"-3",                     -3,                       0 },
        {"-3.5",                   -3,                       -1},
        {"-2.5",                   -3,                       1 },
        {"0.1",                    -9223372036854775807 - 1, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Compare(LeadingNumber(c.text), c.whole), c.expected);
    }
}
