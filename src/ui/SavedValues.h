#pragma once

#include <string>
#include <variant>
#include <vector>

#include "ui/Surface.h"

namespace valdane::ui {

// A control element's value as the editor logic sees it: a list's index or a check box's value,
// or a text or caption.
using Value = std::variant<int, std::string>;

struct ElementValue
{
    Ctl ctl;
    int element;
    Value value;
    bool operator==(const ElementValue&) const = default;
};

Value ValueOf(const Surface& ui, Ctl c, int i);
std::string ToText(const Value& value);

// Every control element a load sets or a save reads, in the control table's order: what the
// command-line tool prints, and what tests compare between two windows.
std::vector<ElementValue> SavedValues(const Surface& ui);

}  // namespace valdane::ui
