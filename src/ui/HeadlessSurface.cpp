#include "ui/HeadlessSurface.h"

#include <stdexcept>
#include <utility>

#include "ui/Handlers.h"

namespace valdane::ui {

HeadlessSurface::HeadlessSurface()
{
    for (const ControlInfo& info : kControls) {
        auto& states = m_controls[static_cast<std::size_t>(info.id)];
        states.resize(static_cast<std::size_t>(info.elements == 0 ? 1 : info.elements));
        for (std::size_t k = 0; k < states.size(); ++k) {
            ControlState& s = states[k];
            const int element = info.elements == 0 ? -1 : info.firstElement + static_cast<int>(k);
            s.text = InitialText(info.id);
            s.caption = InitialCaption(info.id, element);
            if (info.kind == Kind::TabStrip)
                s.index = 1;
            if (info.kind == Kind::Page)
                s.left = PageLeft(info.id == Ctl::picOptions ? Ctl::tbsOptions : Ctl::tbsMisc1);
            if (info.id == Ctl::imgPortal)
                s.left = kPortalShownLeft;  // all stacked, element 0 on top
        }
    }
}

int HeadlessSurface::TabCount(Ctl strip) const
{
    return Info(PagesOf(strip)).elements;
}

ChangedFileAnswer HeadlessSurface::AskChangedFile(const std::string&)
{
    ++m_changedFileQuestions;
    return m_changedFileAnswer;
}

HeadlessSurface::ControlState& HeadlessSurface::State(Ctl c, int i)
{
    return const_cast<ControlState&>(std::as_const(*this).State(c, i));
}

const HeadlessSurface::ControlState& HeadlessSurface::State(Ctl c, int i) const
{
    // A wrong element is a programming error, not user input: fail loudly.
    if (!ValidElement(c, i))
        throw std::out_of_range(
            "no element " + std::to_string(i) + " of " + std::string(Info(c).name));
    const ControlInfo& info = Info(c);
    const int k = info.elements == 0 ? 0 : i - info.firstElement;
    return m_controls[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
}

}  // namespace valdane::ui
