#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/Controls.h"

namespace valdane::ui {

enum class Icon { None, Exclamation, Critical, Question };

struct Message
{
    std::string title;
    std::string text;
    Icon icon = Icon::None;
};

// The answers to "the file changed on disk since it was loaded".
enum class ChangedFileAnswer { Overwrite, Reload, Cancel };

class Surface;

// Whoever reacts to a window's events: the editor's handlers, registered by whoever makes the
// window. A window without them only holds values.
struct Events
{
    std::function<void(Surface& ui, Ctl c, int i)> textChanged;
    std::function<void(Surface& ui, Ctl c, int i)> click;
    std::function<void(Surface& ui, Ctl strip, int keyCode, int shift)> keyDown;
};

// What the editor logic may ask of a window: named controls and element numbers, nothing about
// widgets. The public setters behave as the window does for a change made from code: setting a
// different text raises the field's change event (its input rule), setting a list index or a check
// value raises the control's click event. Both window implementations route their user events
// through the same Raise* calls to the registered events, so every rule is written once.
class Surface
{
public:
    virtual ~Surface() = default;
    void SetEvents(Events events) { m_events = std::move(events); }

    std::string Text(Ctl c, int i = -1) const { return GetText(c, i); }
    void SetText(Ctl c, int i, std::string_view text);
    int ListIndex(Ctl c, int i = -1) const { return GetListIndex(c, i); }
    // Refused (false, nothing changes) outside -1..entries-1.
    [[nodiscard]] bool SetListIndex(Ctl c, int i, int index);
    int CheckValue(Ctl c, int i = -1) const { return GetCheckValue(c, i); }
    void SetCheckValue(Ctl c, int i, int value);
    std::string Caption(Ctl c, int i = -1) const { return GetCaption(c, i); }
    void SetCaption(Ctl c, int i, std::string_view caption) { PutCaption(c, i, caption); }
    // A press of a button, as the user makes it.
    void Press(Ctl c, int i = -1) { RaiseClick(c, i); }
    // Back to what the element shows when the window opens, as no one's edit: no event, no rule.
    void ShowStartUpValue(Ctl c, int i);

    // Pages, pictures and the scrolling caption are placed by x position (twips).
    virtual int Left(Ctl c, int i) const = 0;
    virtual void SetLeft(Ctl c, int i, int x) = 0;
    virtual bool Enabled(Ctl c, int i) const = 0;
    virtual void SetEnabled(Ctl c, int i, bool enabled) = 0;

    // Tab strips: tabs count from 1. Selecting a different tab raises the strip's click event.
    virtual int TabCount(Ctl strip) const = 0;
    int SelectedTab(Ctl strip) const { return GetSelectedTab(strip); }
    void SelectTab(Ctl strip, int tab);

    virtual void ShowMessage(const Message& message) = 0;
    virtual ChangedFileAnswer AskChangedFile(const std::string& path) = 0;
    virtual void SetBusy(bool busy) = 0;

    // User events from a window implementation; they run the registered handlers.
    void RaiseTextChanged(Ctl c, int i);
    void RaiseClick(Ctl c, int i);
    void RaiseKeyDown(Ctl strip, int keyCode, int shift);

protected:
    virtual std::string GetText(Ctl c, int i) const = 0;
    virtual void PutText(Ctl c, int i, std::string_view text) = 0;
    virtual int GetListIndex(Ctl c, int i) const = 0;
    virtual void PutListIndex(Ctl c, int i, int index) = 0;
    virtual int GetCheckValue(Ctl c, int i) const = 0;
    virtual void PutCheckValue(Ctl c, int i, int value) = 0;
    virtual std::string GetCaption(Ctl c, int i) const = 0;
    virtual void PutCaption(Ctl c, int i, std::string_view caption) = 0;
    virtual int GetSelectedTab(Ctl strip) const = 0;
    virtual void PutSelectedTab(Ctl strip, int tab) = 0;

private:
    Events m_events;
};

// Restores the normal pointer on every way out.
class BusyPointer
{
public:
    explicit BusyPointer(Surface& ui)
        : m_ui(ui)
    {
        m_ui.SetBusy(true);
    }
    ~BusyPointer() { Release(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    void Hold()
    {
        if (!m_held)
            m_ui.SetBusy(true);
        m_held = true;
    }
    void Release()
    {
        if (m_held)
            m_ui.SetBusy(false);
        m_held = false;
    }

private:
    Surface& m_ui;
    bool m_held = true;
};

}  // namespace valdane::ui
