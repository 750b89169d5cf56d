/*
 * Implements Surface in memory for code that runs without a screen. Every control element's state
 * lives in one ControlStore, and each getter and setter reads or writes the matching field of that
 * element's ControlState. Messages and busy changes are appended to lists a caller can inspect.
 * Questions about a changed file are counted and answered with a preset answer.
 */
#pragma once

#include <vector>

#include "ui/ControlStore.h"
#include "ui/Surface.h"

namespace valdane::ui {

// The editor window without a screen: every control in its start-up state, the same events and
// rules as the real window. Messages and pointer changes are recorded instead of shown.
class HeadlessSurface : public Surface
{
public:
    HeadlessSurface();

    int Left(Ctl c, int i) const override { return State(c, i).left; }
    void SetLeft(Ctl c, int i, int x) override { State(c, i).left = x; }
    bool Enabled(Ctl c, int i) const override { return State(c, i).enabled; }
    void SetEnabled(Ctl c, int i, bool enabled) override { State(c, i).enabled = enabled; }
    int TabCount(Ctl strip) const override;

    void ShowMessage(const Message& message) override { m_messages.push_back(message); }
    ChangedFileAnswer AskChangedFile(const std::string& path) override;
    void SetBusy(bool busy) override { m_busyChanges.push_back(busy); }

    const std::vector<Message>& Messages() const { return m_messages; }
    void ClearMessages() { m_messages.clear(); }
    const std::vector<bool>& BusyChanges() const { return m_busyChanges; }
    // The answer the next question about a changed file gets (Cancel unless set).
    void SetChangedFileAnswer(ChangedFileAnswer answer) { m_changedFileAnswer = answer; }
    int ChangedFileQuestions() const { return m_changedFileQuestions; }

protected:
    std::string GetText(Ctl c, int i) const override { return State(c, i).text; }
    void PutText(Ctl c, int i, std::string_view text) override { State(c, i).text = text; }
    int GetListIndex(Ctl c, int i) const override { return State(c, i).index; }
    void PutListIndex(Ctl c, int i, int index) override { State(c, i).index = index; }
    int GetCheckValue(Ctl c, int i) const override { return State(c, i).check; }
    void PutCheckValue(Ctl c, int i, int value) override { State(c, i).check = value; }
    std::string GetCaption(Ctl c, int i) const override { return State(c, i).caption; }
    void PutCaption(Ctl c, int i, std::string_view caption) override
    {
        State(c, i).caption = caption;
    }
    // A tab strip's selected tab is kept in element -1's index field, the same field a list
    // control uses for its list index.
    int GetSelectedTab(Ctl strip) const override { return State(strip, -1).index; }
    void PutSelectedTab(Ctl strip, int tab) override { State(strip, -1).index = tab; }

private:
    // The defaults hold wherever start-up leaves a field unset: no list selection (-1), unticked,
    // left edge 0 and enabled.
    struct ControlState
    {
        std::string text;
        std::string caption;
        int index = -1;
        int check = 0;
        int left = 0;
        bool enabled = true;
    };
    static const ControlStore<ControlState>& StartUp();
    ControlState& State(Ctl c, int i) { return m_controls.At(c, i); }
    const ControlState& State(Ctl c, int i) const { return m_controls.At(c, i); }

    // Copied from StartUp() on construction, so every instance starts alike and its changes stay
    // in that instance.
    ControlStore<ControlState> m_controls;
    std::vector<Message> m_messages;
    std::vector<bool> m_busyChanges;
    ChangedFileAnswer m_changedFileAnswer = ChangedFileAnswer::Cancel;
    int m_changedFileQuestions = 0;
};

}  // namespace valdane::ui
