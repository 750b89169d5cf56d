#include "ui/HeadlessSurface.h"

#include <algorithm>

#include "ui/Handlers.h"

namespace valdane::ui {

HeadlessSurface::HeadlessSurface()
{
    for (const ControlInfo& info : kControls) {
        for (int k = 0; k < std::max(info.elements, 1); ++k) {
            const int element = info.elements == 0 ? -1 : info.firstElement + k;
            ControlState& s = State(info.id, element);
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

}  // namespace valdane::ui
