#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/Controls.h"

namespace valdane::ui {

// One T for every element of every control, addressed as the window addresses its controls.
template <typename T> class ControlStore
{
public:
    ControlStore()
    {
        for (const ControlInfo& info : kControls)
            m_items[static_cast<std::size_t>(info.id)].resize(
                static_cast<std::size_t>(info.elements == 0 ? 1 : info.elements));
    }

    T& At(Ctl c, int i) { return const_cast<T&>(std::as_const(*this).At(c, i)); }
    const T& At(Ctl c, int i) const
    {
        // A wrong element is a programming error, not user input: fail loudly.
        if (!ValidElement(c, i))
            throw std::out_of_range(
                "no element " + std::to_string(i) + " of " + std::string(Info(c).name));
        const ControlInfo& info = Info(c);
        const int k = info.elements == 0 ? 0 : i - info.firstElement;
        return m_items[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
    }

private:
    std::array<std::vector<T>, kControlCount> m_items;
};

}  // namespace valdane::ui
