/*
 * Runs the window's text rules and the storage number conversions over arbitrary input and checks
 * them against each other. CheckRulesInput gives the whole input, as text, to four checks in a
 * fixed order and returns the first message; only if all pass does CheckNumbers read the raw bytes
 * as a word and as a 32-bit value. Each check returns an empty string when its promises hold, or a
 * sentence naming the call, the quoted input and the value it gave.
 */
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "FuzzChecks.h"
#include "storage/Conversions.h"
#include "ui/InputRules.h"

namespace valdane::fuzz {

namespace {

std::string Quote(std::string_view text)
{
    // Printable ASCII other than a quote or backslash is kept; every other byte becomes \xHH with
    // upper-case digits. For example, byte 0x0A becomes \x0A, so the message stays on one line.
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            static constexpr char kDigits[] = "0123456789ABCDEF";
            out += "\\x";
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        }
    }
    return out + "\"";
}

bool IsHexDigits(std::string_view t)
{
    // An empty text is not hex digits, so the empty input never reaches the from_chars comparison.
    return !t.empty() && t.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// A text the save accepts as a number up to 65535 whose fraction is short enough that a double
// holds it closely enough to round the same way the digits do (at most 14 significant digits).
std::string CheckByteRule(const std::string& text)
{
    const std::string b = ui::ByteRule(text);
    if (!IsPlainByte(b))
        return "ByteRule(" + Quote(text) + ") gave " + Quote(b) + ", not a plain number 0..255";
    // The rule must be idempotent: running it again on its own output must leave that output
    // unchanged.
    if (ui::ByteRule(b) != b)
        return "ByteRule changed its own result " + Quote(b);
    return {};
}

std::string CheckUpperBound(const std::string& text)
{
    const auto capped = ui::UpperBoundRule(text);
    // A value comes back only when the rule caps the text, and the cap must be exactly "65535". No
    // value means the text stays as typed.
    if (capped && *capped != "65535")
        return "UpperBoundRule(" + Quote(text) + ") gave " + Quote(*capped);
    const std::string kept = capped.value_or(text);
    if (storage::Compare(storage::LeadingNumber(kept), 65535) > 0)
        return "after UpperBoundRule, " + Quote(kept) + " still leads with a number above 65535";
    if (ui::UpperBoundRule(kept))
        return "UpperBoundRule changed its own result " + Quote(kept);
    return {};
}

std::string CheckHex(const std::string& text)
{
    const std::uint64_t h = storage::HexToNumber(text);
    if (h > 4294967295u)
        return "HexToNumber(" + Quote(text) + ") = " + std::to_string(h);
    // A reference value is worked out only for 1 to 8 bare hex digits, which always fit in 32
    // bits. A prefixed or longer text faces only the bound above.
    if (IsHexDigits(text) && text.size() <= 8) {
        std::uint64_t expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected, 16);
        if (h != expected)
            return "HexToNumber(" + Quote(text) + ") = " + std::to_string(h) + ", not "
                + std::to_string(expected);
    }
    return {};
}

std::string CheckFieldNumber(const std::string& text)
{
    // With max 0, any number that parses must come out as 0.
    for (std::uint32_t max : {0u, 255u, 65535u, 999999999u, 4294967295u}) {
        const auto v = storage::ParseFieldNumber(text, max);
        if (!v)
            continue;
        if (*v > max)
            return "ParseFieldNumber(" + Quote(text) + ", " + std::to_string(max)
                + ") = " + std::to_string(*v);
        // What the save accepts means the same number to the rules the window runs as the user
        // types, to the last digit.
        const std::int64_t typed = storage::RoundHalfEven(storage::LeadingNumber(text), 0, max);
        if (typed != *v)
            return "ParseFieldNumber(" + Quote(text) + ") = " + std::to_string(*v)
                + " but the window reads it as " + std::to_string(typed);
        // Only the byte maximum is compared with the byte rule, because that rule clamps to
        // 0..255.
        if (max == 255 && ui::ByteRule(text) != std::to_string(*v))
            return "the save reads " + Quote(text) + " as " + std::to_string(*v)
                + " but the byte rule shows " + Quote(ui::ByteRule(text));
    }
    return {};
}

std::string CheckNumbers(std::span<const std::uint8_t> data)
{
    if (data.size() >= 2) {
        std::int16_t w = 0;
        // The first two bytes are read in host byte order. WordToUnsigned must match the
        // two's-complement reading, for example -1 gives 65535.
        std::memcpy(&w, data.data(), 2);
        if (storage::WordToUnsigned(w) != static_cast<std::uint16_t>(w))
            return "WordToUnsigned(" + std::to_string(w)
                + ") = " + std::to_string(storage::WordToUnsigned(w));
    }
    if (data.size() >= 4) {
        std::uint32_t v = 0;
        std::memcpy(&v, data.data(), 4);
        const std::string hex = storage::ToHex(v);
        std::string lower = "&h";
        for (char c : hex)
            lower += static_cast<char>(c >= 'A' ? c - 'A' + 'a' : c);
        // ToHex's text must read back to v, and so must the same text with "&h" in front and every
        // character from 'A' upward shifted to lower case.
        if (storage::HexToNumber(hex) != v || storage::HexToNumber(lower) != v)
            return "HexToNumber does not read back ToHex(" + std::to_string(v) + ") = " + hex;
    }
    return {};
}

}  // namespace

bool IsPlainByte(std::string_view t)
{
    // Texts longer than three characters are refused before the loop, so value never exceeds 999.
    // "0" is the only text allowed to start with a zero.
    if (t.empty() || t.size() > 3 || (t.size() > 1 && t[0] == '0'))
        return false;
    int value = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= 255;
}

std::string CheckRulesInput(std::span<const std::uint8_t> data)
{
    const std::string text(data.begin(), data.end());
    // The checks always run in this order, and the first failure ends the run.
    for (auto check : {&CheckByteRule, &CheckUpperBound, &CheckHex, &CheckFieldNumber})
        if (std::string failure = check(text); !failure.empty())
            return failure;
    return CheckNumbers(data);
}

}  // namespace valdane::fuzz
