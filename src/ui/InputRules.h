#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/Controls.h"

namespace valdane::ui {

// A signed 16-bit value limited to 0..255.
int ClampByte(std::int16_t value);

// The byte rule: the leading number, rounded half to even and clamped to 0..255, in plain digits.
std::string ByteRule(std::string_view text);

// The race-score rule: "65535" when the leading number exceeds it, otherwise nothing to change.
std::optional<std::string> UpperBoundRule(std::string_view text);

enum class Rule { None, Byte, UpperBound };
Rule RuleOf(Ctl c);

// What a field keeps of `text` typed into it as a whole: the characters up to its typing limit.
std::string CutToTypingLimit(Ctl c, std::string_view text);
// What the field's input rule leaves of a text (the text itself for a field without one).
std::string AfterRule(Ctl c, std::string_view text);

}  // namespace valdane::ui
