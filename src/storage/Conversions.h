#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace valdane::storage {

// The editor moves numbers between text and bytes the way the game tools of its time did:
// through hexadecimal text, with halves rounded to the even neighbour. These functions keep
// that behaviour in one place.

// Hex text (optional "&H" prefix of either case) to 0..4294967295; 0 for anything that is not
// hexadecimal. Only the last eight digits count.
std::uint64_t HexToNumber(std::string_view text);

// A signed 16-bit value as read from the file, shown as the unsigned word it stores.
std::uint32_t WordToUnsigned(std::int16_t value);

// Upper-case hex digits without leading zeros ("0" for zero).
std::string ToHex(std::uint64_t value);
// A word as exactly four upper-case hex digits, high pair first.
std::string FourHexDigits(std::uint16_t value);

// A number as it was written: its sign, its significant digits and a power of ten. Rounding works
// on these digits, so a long half such as "2.5000000000000001" is never lost in a binary fraction.
struct DecimalNumber
{
    bool negative = false;
    std::string digits;  // significant digits without leading zeros; empty for zero
    std::int64_t exponent = 0;  // the value is digits x 10^exponent
};

// Rounds to the nearest whole number, a half going to the even neighbour, and limits the result to
// lo..hi (a number beyond either bound gives that bound).
std::int64_t RoundHalfEven(const DecimalNumber& number, std::int64_t lo, std::int64_t hi);

// -1, 0 or 1 as the number is below, equal to or above the whole number `whole`.
int Compare(const DecimalNumber& number, std::int64_t whole);

// Strict reading used before anything is written: blanks around the text and a fraction are
// allowed, nothing else. The value is rounded half to even and must lie in 0..max.
std::optional<std::uint32_t> ParseFieldNumber(std::string_view text, std::uint32_t max);

// The lenient "leading number" reading of a typed text: blanks anywhere are ignored, a sign,
// digits, a fraction and an exponent (E or D) are taken, &H / &O read hex / octal; reading stops at
// the first character that does not fit, and a text with no number gives 0.
DecimalNumber LeadingNumber(std::string_view text);

}  // namespace valdane::storage
