#include "qt/ScrollingCaption.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>

namespace valdane::ui::qt {

namespace {

QFont CaptionFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

}  // namespace

ScrollingCaption::ScrollingCaption(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setAccessibleName(text);
    setAccessibleDescription(QStringLiteral("Moving text: click it or press Space to pause it"));
    setFocusPolicy(Qt::StrongFocus);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0, 255, 0));
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    // Opaque, so that a step of the caption moves its pixels instead of painting it anew.
    setAutoFillBackground(true);
}

void ScrollingCaption::SetPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    setAccessibleDescription(paused
            ? QStringLiteral("Paused: click it or press Space to let it run")
            : QStringLiteral("Moving text: click it or press Space to pause it"));
    emit PausedChanged(paused);
}

void ScrollingCaption::showEvent(QShowEvent* event)
{
    if (!m_fontMade) {
        m_fontMade = true;
        setFont(CaptionFont());
        resize(sizeHint().width(), height());
    }
    QLabel::showEvent(event);
}

void ScrollingCaption::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        SetPaused(!m_paused);
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void ScrollingCaption::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        SetPaused(!m_paused);
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ScrollingCaption::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Where the keyboard is: a dotted frame in the caption's own colour.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace valdane::ui::qt
