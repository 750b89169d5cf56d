#include "ui/InputRules.h"

#include <limits>

#include "storage/Conversions.h"

namespace valdane::ui {

int ClampByte(std::int16_t value)
{
    if (value > 255)
        return 255;
    if (value < 0)
        return 0;
    return value;
}

std::string ByteRule(std::string_view text)
{
    // A number beyond a signed 16-bit value is limited to it first, so it ends at 255 or 0 too.
    const std::int64_t n = storage::RoundHalfEven(storage::LeadingNumber(text),
        std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
    return std::to_string(ClampByte(static_cast<std::int16_t>(n)));
}

std::optional<std::string> UpperBoundRule(std::string_view text)
{
    if (storage::Compare(storage::LeadingNumber(text), 65535) > 0)
        return "65535";
    return std::nullopt;
}

Rule RuleOf(Ctl c)
{
    switch (c) {
    case Ctl::txtPower:
    case Ctl::txtStamina:
    case Ctl::txtSpeed:
    case Ctl::txtMagic:
    case Ctl::txtHit:
    case Ctl::txtEvade:
    case Ctl::txtMDef:
    case Ctl::txtSilver:
    case Ctl::txtCats:
        return Rule::Byte;
    case Ctl::txtScore1:
    case Ctl::txtScore2:
    case Ctl::txtScore3:
        return Rule::UpperBound;
    default:
        return Rule::None;
    }
}

std::string CutToTypingLimit(Ctl c, std::string_view text)
{
    const int limit = Info(c).typingLimit;
    if (limit <= 0)
        return std::string(text);
    // Characters, not bytes: a UTF-8 sequence counts once.
    int characters = 0;
    std::size_t end = 0;
    for (; end < text.size(); ++end)
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && ++characters > limit)
            break;
    return std::string(text.substr(0, end));
}

std::string AfterRule(Ctl c, std::string_view text)
{
    switch (RuleOf(c)) {
    case Rule::Byte:
        return ByteRule(text);
    case Rule::UpperBound:
        return UpperBoundRule(text).value_or(std::string(text));
    case Rule::None:
        break;
    }
    return std::string(text);
}

}  // namespace valdane::ui
