#pragma once

#include <QScrollArea>
#include <QWidget>

namespace valdane::ui::qt {

class ChangeBar;

// What lies between the menu bar and the status bar: the bar that tells of changes on disk, and
// the fixed arrangement of the pages in a scroll area. At its normal size the window shows the
// arrangement whole, where its twips put it; on a screen too small for it (or scaled up) the
// window is smaller and the pages scroll, while the menu and the status bar stay in view. A larger
// window centres the pages.
class WindowBody : public QWidget
{
    Q_OBJECT
public:
    explicit WindowBody(QWidget* parent);

    QWidget* Client() const { return m_client; }
    ChangeBar* Bar() const { return m_bar; }
    QScrollArea* Scroller() const { return m_scroller; }

private:
    QWidget* m_client;
    ChangeBar* m_bar;
    QScrollArea* m_scroller;
    int m_barHeight = 0;  // while the bar shows
};

// The window at its normal size where the screen holds it, else as large as the screen's free
// area; placed on that area, centred where it fits, never above or left of it.
void FitOnScreen(QWidget* window);
// Once the window manager framed the window: fitted again if the frame takes it off the screen.
void KeepOnScreen(QWidget* window);
// After the bar came (`delta` its height) or went (minus it): the window grows or shrinks by as
// much, within the screen, unless the user maximised it.
void FollowBodySize(QWidget* window, int delta);

}  // namespace valdane::ui::qt
