#include "storage/Conversions.h"

#include <cctype>
#include <charconv>
#include <cmath>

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
    return static_cast<std::uint32_t>(
        HexToNumber(FourHexDigits(static_cast<std::uint16_t>(value))));
}

std::optional<std::uint32_t> ParseFieldNumber(std::string_view text, std::uint32_t max)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    const auto point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction
        = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    for (std::string_view part : {whole, fraction})
        for (char c : part)
            if (c < '0' || c > '9')
                return std::nullopt;
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    if (whole.size() > 9)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : whole)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Decide the rounding on the digits themselves so that no binary fraction gets in the way.
    if (!fraction.empty()) {
        const char first = fraction.front();
        const bool restIsZero = fraction.substr(1).find_first_not_of('0') == std::string_view::npos;
        if (first > '5' || (first == '5' && !restIsZero) || (first == '5' && value % 2 == 1))
            ++value;
    }
    if (value > max)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

double LeadingNumber(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            s += c;
    if (s.size() >= 2 && s[0] == '&') {
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
        const int base = kind == 'H' ? 16 : kind == 'O' ? 8 : 0;
        if (base == 0)
            return 0;
        double value = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const char c = s[i];
            if (base == 16 ? !IsHexDigit(c) : (c < '0' || c > '7'))
                break;
            value = value * base + HexValue(c);
        }
        return value;
    }
    std::size_t i = 0;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        number += s[i++];
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        number += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            number += s[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent += s[j++];
        const std::size_t firstDigit = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            exponent += s[j++];
        if (j > firstDigit)
            number += exponent;
    }
    // from_chars ignores the process locale, which a GUI toolkit may have changed.
    double value = 0;
    if (number.front() == '+')
        number.erase(0, 1);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too small to hold reads as zero, too large as an infinity of its sign.
        const bool tiny = number.find("e-") != std::string::npos
            || (number.find('e') == std::string::npos
                && number.find_first_of("123456789") > number.find('.'));
        if (tiny)
            return 0;
        return number.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

double RoundHalfEven(double value)
{
    return std::nearbyint(value);  // the default rounding mode rounds halves to even
}

}  // namespace valdane::storage
