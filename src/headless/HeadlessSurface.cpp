/*
 * Builds the headless window: each instance copies a start-up control state computed once, then
 * registers the editor's events. Questions about a changed file get a preset answer and are
 * counted.
 */
#include "headless/HeadlessSurface.h"

#include "handlers/Handlers.h"
#include "ui/Strips.h"

namespace valdane::ui {

HeadlessSurface::HeadlessSurface()
    : m_controls(StartUp())
{
    SetEvents(EditorEvents());
}

// Every control as the window opens, worked out once: each new window starts as a copy.
const ControlStore<HeadlessSurface::ControlState>& HeadlessSurface::StartUp()
{
    // Built on the first call only; tab strips start on tab 1 and every page at its strip's page
    // left, so all pages stand at the shown position until a tab click parks the others.
    static const ControlStore<ControlState> controls = [] {
        ControlStore<ControlState> out;
        for (const ControlInfo& info : kControls) {
            for (int element : Elements(info.id)) {
                ControlState& s = out.At(info.id, element);
                s.text = InitialText(info.id);
                s.caption = InitialCaption(info.id, element);
                if (info.kind == Kind::TabStrip)
                    s.index = 1;
                if (info.kind == Kind::Page)
                    s.left = StripOf(info.id).pageLeft;
                if (info.id == Ctl::imgPortal)
                    s.left = kPortalShownLeft;  // all stacked, element 0 on top
            }
        }
        return out;
    }();
    return controls;
}

int HeadlessSurface::TabCount(Ctl strip) const
{
    return static_cast<int>(StripOf(strip).tabs.size());
}

ChangedFileAnswer HeadlessSurface::AskChangedFile(const std::string&)
{
    ++m_changedFileQuestions;
    return m_changedFileAnswer;
}

}  // namespace valdane::ui
