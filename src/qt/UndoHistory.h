#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QObject>

#include "ui/ControlStore.h"
#include "ui/SavedValues.h"
#include "ui/Surface.h"

class QUndoStack;

namespace valdane::ui::qt {

class QtSurface;

// The window's undo history, on Qt's undo stack. A step is one thing the user did, with every value
// it changed as the window showed it before and after: the control's own, its input rule's
// correction and what its handler changed elsewhere (a text, a description, a picture). Undoing a
// step puts all of them back as no one's edit, so no rule or handler runs again. Typing in one
// field is one step until the focus moves or the file is saved.
class UndoHistory : public QObject
{
    Q_OBJECT

public:
    // `recording` tells whether the events now come from the user rather than a load or a save.
    UndoHistory(QtSurface& surface, std::function<bool()> recording, QObject* parent);

    QUndoStack* Stack() const { return m_stack; }
    // The window's events, each outermost one the user raises ending in a step.
    Events Watch(Events events);
    // After a load: no history, and the values as they are now are where it starts.
    void Clear();
    // After a save, which keeps the history: the values as the save left them.
    void Resync();
    // Changes made by one command of the window rather than a control, as one step.
    void Record(const std::string& name, const std::function<void()>& change);

    struct Change
    {
        Ctl ctl;
        int element;
        Value before, after;
    };
    // Puts every change's value before (or after) back; `c`, `i` name the step.
    void Put(const std::vector<Change>& changes, bool after, Ctl c, int i);

signals:
    // An undo or redo put values back; `c`, `i` is the control its step is named after.
    void Restored(Ctl c, int i);

private:
    std::optional<Value> Shown(Ctl c, int i) const;
    // What changed since the last look, which it becomes.
    std::vector<Change> Changes();
    void Push(Ctl c, int i, std::vector<Change> changes, const std::string& name = {});

    QtSurface& m_surface;
    std::function<bool()> m_recording;
    QUndoStack* m_stack;
    // Every element a user's action can change, and its value as last seen; none for an element
    // whose page was not made yet, which shows its start-up value.
    std::vector<std::pair<Ctl, int>> m_tracked;
    ControlStore<std::optional<Value>> m_seen;
    int m_depth = 0;  // events running inside each other
    int m_quiet = 0;  // values being put back
    int m_generation = 0;  // typing merges only within one
};

}  // namespace valdane::ui::qt
