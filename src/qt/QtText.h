// The engine's texts are UTF-8 ("´" is U+00B4); Qt's are QStrings.
#pragma once

#include <string_view>

#include <QString>

namespace valdane::ui::qt {

inline QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace valdane::ui::qt
