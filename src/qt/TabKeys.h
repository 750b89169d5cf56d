#pragma once

#include <QObject>

#include "ui/Controls.h"

class QWidget;

namespace valdane::ui::qt {

class QtSurface;

// The keys that change tabs from wherever the focus is, not only from a strip's own tab row:
// Ctrl+Tab and Ctrl+PgDn step the strip that holds the focus to its next tab, Ctrl+Shift+Tab and
// Ctrl+PgUp to the one before (both wrapping), and Alt+1 … Alt+7 bring up a character. A tab is
// selected the way a click selects it; the focus then stays on the same field of the new page
// (the same box of the next character), else it goes to the new page's first field.
class TabKeys : public QObject
{
    Q_OBJECT
public:
    TabKeys(QtSurface& surface, QWidget* window);

private:
    struct Focus
    {
        Ctl strip = Ctl::Count;
        Ctl ctl = Ctl::Count;  // the field holding the focus, if one of the strip's pages does
        int element = -1;
        bool onPage = false;  // false: on the strip's own tab row
    };
    Focus Holder() const;
    void Step(int by);
    void Select(const Focus& focus, int tab);

    QtSurface& m_surface;
    QWidget* m_window;
};

}  // namespace valdane::ui::qt
