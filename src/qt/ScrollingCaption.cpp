#include "qt/ScrollingCaption.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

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
    // Opaque, so that a step of the caption moves its pixels instead of painting it anew, and its
    // picture covers all it paints.
    setAutoFillBackground(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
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

void ScrollingCaption::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
        m_picture = QPixmap();
        break;
    default:
        break;
    }
}

void ScrollingCaption::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    m_picture = QPixmap();
}

void ScrollingCaption::paintEvent(QPaintEvent* event)
{
    const qreal ratio = devicePixelRatioF();
    if (m_picture.isNull() || m_pictured != text() || m_picture.devicePixelRatio() != ratio) {
        m_picture = QPixmap(size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(palette().color(backgroundRole()));
        QPainter painter(&m_picture);
        painter.setFont(font());
        style()->drawItemText(&painter, contentsRect(),
            QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(), text(),
            foregroundRole());
        m_pictured = text();
    }
    // A step uncovers a sliver of the caption at most: only that is drawn.
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawPixmap(
        area, m_picture, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    if (!hasFocus())
        return;
    // Where the keyboard is: a dotted frame in the caption's own colour.
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace valdane::ui::qt
