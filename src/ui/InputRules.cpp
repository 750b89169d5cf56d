#include "ui/InputRules.h"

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
    const double n = storage::RoundHalfEven(storage::LeadingNumber(text));
    int clamped = 0;
    if (n > 32767)
        clamped = 255;
    else if (n < -32768)
        clamped = 0;
    else
        clamped = ClampByte(static_cast<std::int16_t>(n));
    return std::to_string(clamped);
}

std::optional<std::string> UpperBoundRule(std::string_view text)
{
    if (storage::LeadingNumber(text) > 65535)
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

}  // namespace valdane::ui
