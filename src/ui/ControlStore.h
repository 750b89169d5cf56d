#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/Controls.h"

namespace valdane::ui {

// Where each control's elements start in one flat list, in the control table's order.
inline constexpr auto kElementStarts = [] {
    std::array<std::size_t, kControlCount + 1> starts{};
    for (std::size_t c = 0; c < std::size(kControls); ++c)
        starts[c + 1] = starts[c]
            + static_cast<std::size_t>(kControls[c].elements == 0 ? 1 : kControls[c].elements);
    return starts;
}();

// One T for every element of every control, addressed as the window addresses its controls. They
// lie in one list, so that a window's values are made or copied in one piece.
template <typename T> class ControlStore
{
public:
    ControlStore()
        : m_items(kElementStarts.back())
    { }

    T& At(Ctl c, int i) { return const_cast<T&>(std::as_const(*this).At(c, i)); }
    const T& At(Ctl c, int i) const
    {
        // A wrong element is a programming error, not user input: fail loudly.
        if (!ValidElement(c, i))
            throw std::out_of_range(
                "no element " + std::to_string(i) + " of " + std::string(Info(c).name));
        const ControlInfo& info = Info(c);
        const int k = info.elements == 0 ? 0 : i - info.firstElement;
        return m_items[kElementStarts[static_cast<std::size_t>(c)] + static_cast<std::size_t>(k)];
    }

private:
    std::vector<T> m_items;
};

}  // namespace valdane::ui
