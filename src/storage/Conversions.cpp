#include "storage/Conversions.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace valdane::storage {

namespace {

bool IsHexDigit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::uint64_t HexToNumber(std::string_view text)
{
    if (text.size() >= 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h'))
        text.remove_prefix(2);
    // Pad to eight digits; a longer text keeps only its last eight.
    std::string padded = "0000000" + std::string(text);
    std::string_view digits = padded;
    if (digits.size() > 8)
        digits = digits.substr(digits.size() - 8);
    std::uint64_t result = 0;
    for (char c : digits) {
        if (!IsHexDigit(c))
            return 0;
        result = result * 16 + static_cast<std::uint64_t>(HexValue(c));
    }
    return result;
}

std::string ToHex(std::uint64_t value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    return out;
}

std::string FourHexDigits(std::uint16_t value)
{
    const std::string hex = ToHex(value);
    return std::string(4 - hex.size(), '0') + hex;
}

std::uint32_t WordToUnsigned(std::int16_t value)
{
    // Its four hexadecimal digits read back as a number: the word's own bits, taken directly
    // since every load shows dozens of words.
    return static_cast<std::uint16_t>(value);
}

namespace {

// Far beyond the digits any text can hold, so clamping an exponent here changes no result.
constexpr std::int64_t kExponentLimit = 1'000'000'000;

// digits x 10^exponent, with the fraction's digits moved into the exponent and the zeros on both
// ends dropped, so that equal numbers look alike.
DecimalNumber FromDigits(
    bool negative, std::string_view whole, std::string_view fraction, std::int64_t exponent)
{
    DecimalNumber n;
    n.negative = negative;
    n.digits = std::string(whole) + std::string(fraction);
    n.exponent = exponent - static_cast<std::int64_t>(fraction.size());
    const auto first = n.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {};  // zero, whatever its sign
    n.digits.erase(0, first);
    const auto last = n.digits.find_last_not_of('0');
    n.exponent += static_cast<std::int64_t>(n.digits.size() - 1 - last);
    n.digits.erase(last + 1);
    return n;
}

// Digits before the decimal point (may be zero or negative for a number below one).
std::int64_t WholeDigits(const DecimalNumber& n)
{
    return static_cast<std::int64_t>(n.digits.size()) + n.exponent;
}

std::int64_t Limit(bool negative, std::uint64_t magnitude, std::int64_t lo, std::int64_t hi)
{
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::int64_t value = 0;
    if (!negative)
        value = magnitude > kMax ? std::numeric_limits<std::int64_t>::max()
                                 : static_cast<std::int64_t>(magnitude);
    else if (magnitude > kMax)
        value = std::numeric_limits<std::int64_t>::min();
    else
        value = -static_cast<std::int64_t>(magnitude);
    return std::clamp(value, lo, hi);
}

}  // namespace

std::int64_t RoundHalfEven(const DecimalNumber& n, std::int64_t lo, std::int64_t hi)
{
    if (n.digits.empty())
        return std::clamp<std::int64_t>(0, lo, hi);
    const std::int64_t whole = WholeDigits(n);
    if (whole > 19)  // at least 10^19: past every 64-bit bound
        return n.negative ? lo : hi;
    std::string integer;
    std::string_view fraction;
    if (n.exponent >= 0) {
        integer = n.digits + std::string(static_cast<std::size_t>(n.exponent), '0');
    } else if (whole > 0) {
        integer = n.digits.substr(0, static_cast<std::size_t>(whole));
        fraction = std::string_view(n.digits).substr(static_cast<std::size_t>(whole));
    } else {
        fraction = n.digits;  // preceded by -whole zeros
    }
    std::uint64_t magnitude = 0;
    for (char c : integer)
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    if (!fraction.empty() && whole >= 0) {
        // The fraction has no trailing zeros, so a 5 followed by anything is above the half.
        const char first = fraction.front();
        if (first > '5' || (first == '5' && (fraction.size() > 1 || magnitude % 2 == 1)))
            ++magnitude;
    }
    return Limit(n.negative, magnitude, lo, hi);
}

int Compare(const DecimalNumber& n, std::int64_t whole)
{
    if (n.digits.empty())
        return whole > 0 ? -1 : whole < 0 ? 1 : 0;
    if (n.negative != (whole < 0) || whole == 0)
        return n.negative ? -1 : 1;
    // Same sign: compare the magnitudes, then turn the answer round for negative numbers.
    const int sign = n.negative ? -1 : 1;
    // Unsigned negation is defined for every value, the most negative one included.
    const auto magnitude
        = whole < 0 ? 0 - static_cast<std::uint64_t>(whole) : static_cast<std::uint64_t>(whole);
    const std::string other = std::to_string(magnitude);
    const std::int64_t digits = WholeDigits(n);
    const auto otherDigits = static_cast<std::int64_t>(other.size());
    if (digits != otherDigits)
        return digits > otherDigits ? sign : -sign;
    const std::size_t shared = std::min(n.digits.size(), other.size());
    if (const int c = n.digits.compare(0, shared, other, 0, shared); c != 0)
        return c > 0 ? sign : -sign;
    // One is a prefix of the other: more digits mean a larger number (none of them trail as zeros
    // in n; the other's remaining digits may be zeros).
    if (n.digits.size() > other.size())
        return sign;
    return other.find_first_not_of('0', shared) == std::string::npos ? 0 : -sign;
}

std::optional<std::uint32_t> ParseFieldNumber(std::string_view text, std::uint32_t max)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction
        = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    for (std::string_view part : {whole, fraction})
        for (char c : part)
            if (c < '0' || c > '9')
                return std::nullopt;
    const std::int64_t value
        = RoundHalfEven(FromDigits(false, whole, fraction, 0), 0, std::int64_t{max} + 1);
    if (value > max)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

DecimalNumber LeadingNumber(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            s += c;
    if (s.size() >= 2 && s[0] == '&') {
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
        const unsigned base = kind == 'H' ? 16 : kind == 'O' ? 8 : 0;
        if (base == 0)
            return {};
        // Saturates: a number this large is beyond every bound the rules compare with.
        constexpr std::uint64_t kCeiling = std::numeric_limits<std::uint64_t>::max() / 16;
        std::uint64_t value = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const char c = s[i];
            if (base == 16 ? !IsHexDigit(c) : (c < '0' || c > '7'))
                break;
            value = value > kCeiling ? value : value * base + static_cast<unsigned>(HexValue(c));
        }
        return FromDigits(false, std::to_string(value), {}, 0);
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const std::size_t wholeStart = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    const std::string_view whole = std::string_view(s).substr(wholeStart, i - wholeStart);
    std::string_view fraction;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i;
        fraction = std::string_view(s).substr(fractionStart, i - fractionStart);
    }
    if (whole.empty() && fraction.empty())
        return {};
    std::int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            negativeExponent = s[j++] == '-';
        for (; j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])); ++j)
            exponent = std::min(exponent * 10 + (s[j] - '0'), kExponentLimit);
        if (negativeExponent)
            exponent = -exponent;
    }
    return FromDigits(negative, whole, fraction, exponent);
}

}  // namespace valdane::storage
