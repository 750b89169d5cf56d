#pragma once

#include <functional>
#include <utility>

#include "ui/ControlStore.h"
#include "ui/SavedValues.h"
#include "ui/Surface.h"

class QWidget;

namespace valdane::ui::qt {

class Dialogs;
class TypingLimit;

// The editor logic's view of the real window: each named control element is one widget. Setters
// change the widget with its signals blocked and raise the event themselves (through Surface);
// only what the user does reaches the handlers through the widgets' signals, so a value set from
// code never runs a rule twice.
class QtSurface : public Surface
{
public:
    // Messages and questions go through `dialogs`.
    QtSurface(QWidget* window, Dialogs& dialogs);

    // Takes the widget that shows a control element and wires its user events to the handlers;
    // a text box with a typing limit gets its limit here.
    void Register(Ctl c, int i, QWidget* widget, int designLeft);
    // Makes what stands on a page whose widgets are not made yet (see WidgetFactory).
    void SetPageMaker(std::function<void(Ctl pages, int element)> make)
    {
        m_makePage = std::move(make);
    }
    // The widget of a control element, its page made first if it is not yet.
    QWidget* Widget(Ctl c, int i) const;
    // The widget, or null while its page is not made.
    QWidget* MadeWidget(Ctl c, int i) const { return m_controls.At(c, i).widget; }
    // Twips to pixels for positions set through SetLeft.
    void SetScale(double scale) { m_scale = scale; }
    double Scale() const { return m_scale; }
    int ToPixels(int twips) const;

    // Start-up: the pages of a strip and the portal pictures lie on each other with element 0 on
    // top. The ones underneath are hidden, so that nothing the user cannot see takes the focus,
    // until something moves them.
    void Cover(Ctl c, int i);

    int Left(Ctl c, int i) const override;
    void SetLeft(Ctl c, int i, int x) override;
    bool Enabled(Ctl c, int i) const override;
    void SetEnabled(Ctl c, int i, bool enabled) override;
    int TabCount(Ctl strip) const override;

    // Puts back what an element showed before, as no one's edit: no event, no rule. A picture's
    // value is its x position.
    void Restore(Ctl c, int i, const Value& value);

    void ShowMessage(const Message& message) override;
    ChangedFileAnswer AskChangedFile(const std::string& path) override;
    void SetBusy(bool busy) override;
    int BusyDepth() const { return m_busyDepth; }
    // How many messages the window has shown, and the last one: what an action told the user.
    int MessagesShown() const { return m_messagesShown; }
    const Message& LastMessage() const { return m_lastMessage; }

protected:
    std::string GetText(Ctl c, int i) const override;
    void PutText(Ctl c, int i, std::string_view text) override;
    int GetListIndex(Ctl c, int i) const override;
    void PutListIndex(Ctl c, int i, int index) override;
    int GetCheckValue(Ctl c, int i) const override;
    void PutCheckValue(Ctl c, int i, int value) override;
    std::string GetCaption(Ctl c, int i) const override;
    void PutCaption(Ctl c, int i, std::string_view caption) override;
    int GetSelectedTab(Ctl strip) const override;
    void PutSelectedTab(Ctl strip, int tab) override;

private:
    struct Entry
    {
        QWidget* widget = nullptr;
        int left = 0;  // twips: pixels lose the exact value the handlers compare
        bool covered = false;
        TypingLimit* limit = nullptr;  // owned by the widget
    };
    // An element with its widget, made first if its page is not made yet.
    Entry& At(Ctl c, int i) { return const_cast<Entry&>(std::as_const(*this).At(c, i)); }
    const Entry& At(Ctl c, int i) const;
    void Connect(Ctl c, int i, QWidget* widget);
    // Out of the way of the message boxes: the normal pointer while one is up.
    void WithNormalPointer(const std::function<void()>& show);

    QWidget* m_window;
    Dialogs& m_dialogs;
    std::function<void(Ctl pages, int element)> m_makePage;
    double m_scale = 1.0;
    int m_busyDepth = 0;
    int m_messagesShown = 0;
    Message m_lastMessage;
    ControlStore<Entry> m_controls;
};

}  // namespace valdane::ui::qt
