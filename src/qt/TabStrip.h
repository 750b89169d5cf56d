#pragma once

#include <functional>

#include <QTabBar>
#include <QWidget>

namespace valdane::ui::qt {

// A tab strip's row of tabs. Key presses go to the shared tab handler first, as a key code and a
// Shift/Ctrl/Alt mask; Tab and Shift+Tab then move the focus as usual, while Ctrl or Alt with Tab
// ends here so that no other part of Qt turns it into a tab change or a focus move of its own.
class TabStrip : public QTabBar
{
    Q_OBJECT

public:
    using KeyHandler = std::function<void(int keyCode, int shift)>;

    explicit TabStrip(QWidget* parent);
    void SetKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }

    // Virtual key number and modifier mask of a key press (9 is Tab; 1 Shift, 2 Ctrl, 4 Alt).
    static int KeyCode(int qtKey);
    static int ShiftMask(Qt::KeyboardModifiers modifiers);
    // The pixels a tab's caption takes in the strip's font, and where the style draws it.
    int CaptionWidth(int index) const;
    QRect CaptionRect(int index) const;

protected:
    bool event(QEvent* event) override;
    // Never narrower than its caption needs, whatever the style.
    QSize tabSizeHint(int index) const override;

private:
    KeyHandler m_keyHandler;
};

// The body of a strip behind its pages: the frame a tab widget draws around its page.
class TabPane : public QWidget
{
public:
    TabPane(QTabBar::Shape shape, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTabBar::Shape m_shape;
};

}  // namespace valdane::ui::qt
