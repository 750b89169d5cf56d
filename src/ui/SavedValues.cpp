#include "ui/SavedValues.h"

#include "ui/ControlStore.h"

namespace valdane::ui {

Value ValueOf(const Surface& ui, Ctl c, int i)
{
    switch (Info(c).kind) {
    case Kind::List:
        return ui.ListIndex(c, i);
    case Kind::Check:
        return ui.CheckValue(c, i);
    case Kind::Switch:
    case Kind::Label:
        return ui.Caption(c, i);
    default:
        return ui.Text(c, i);
    }
}

std::string ToText(const Value& value)
{
    if (const int* number = std::get_if<int>(&value))
        return std::to_string(*number);
    return std::get<std::string>(value);
}

std::vector<ElementValue> SavedValues(const Surface& ui)
{
    std::vector<ElementValue> values;
    values.reserve(kElementStarts.back());
    for (const ControlInfo& info : kControls)
        if (info.saved)
            for (int i : Elements(info.id))
                values.push_back({info.id, i, ValueOf(ui, info.id, i)});
    return values;
}

}  // namespace valdane::ui
