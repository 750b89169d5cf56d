#include "ui/Controls.h"

#include "ui/Texts.h"

namespace valdane::ui {

std::string ElementName(Ctl c, int i)
{
    std::string name(Info(c).name);
    if (IsArray(c))
        name += "[" + std::to_string(i) + "]";
    return name;
}

std::optional<Ctl> FindControl(std::string_view name)
{
    for (const ControlInfo& info : kControls)
        if (info.name == name)
            return info.id;
    return std::nullopt;
}

std::string Describe(Ctl c)
{
    const ControlInfo& info = Info(c);
    std::string text(info.label);
    if (!info.note.empty())
        text += " (" + std::string(info.note) + ")";
    return text;
}

}  // namespace valdane::ui
