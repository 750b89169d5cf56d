#include "qt/ScrollingCaption.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <QBackingStore>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QWindow>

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
    // It paints every pixel of its strip itself.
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

void ScrollingCaption::SetTextLeft(int left)
{
    const int dx = left - m_left;
    if (dx == 0)
        return;
    const QRect was = TextRect();
    m_left = left;
    if (!PaintAtOnce(was, dx))
        update((was | TextRect()) & rect());
}

// Shifts the text's pixels in the window's backing store, paints the sliver left uncovered and
// shows the result; false when the widget cannot be painted now and must wait for Qt to paint it.
bool ScrollingCaption::PaintAtOnce(const QRect& was, int dx)
{
    QWidget* top = window();
    QBackingStore* store = backingStore();
    if (!store || !isVisible() || !updatesEnabled() || !top->windowHandle()
        || !top->windowHandle()->isExposed())
        return false;
    // The strip may reach beyond its page, which cuts it off: what is seen of it, and where.
    QRect seen = rect();
    QPoint offset;
    for (const QWidget* w = this; !w->isWindow(); w = w->parentWidget()) {
        offset += w->pos();
        seen &= QRect(-offset, w->parentWidget()->size());
    }
    // Where the text was and is: nothing else in the strip changes.
    const QRect area = (was | TextRect()) & seen;
    if (area.isEmpty())
        return true;
    // A platform that cannot shift pixels by this step (a fractional scale) has them all painted.
    QRect fresh = area;
    if (std::abs(dx) < area.width() && store->scroll(area.translated(offset), dx, 0))
        fresh = dx < 0 ? QRect(area.right() + 1 + dx, area.top(), -dx, area.height())
                       : QRect(area.left(), area.top(), dx, area.height());
    store->beginPaint(fresh.translated(offset));
    QPaintDevice* device = store->paintDevice();
    if (!device) {
        store->endPaint();
        update(area);
        return true;
    }
    if (!CopySliver(device, fresh, offset)) {
        QPainter painter(device);
        painter.translate(offset);
        painter.setClipRect(fresh);
        Paint(painter, fresh);
    }
    store->endPaint();
    store->flush(area.translated(offset), top->windowHandle());
    return true;
}

// The sliver a step uncovers is a few columns of the strip: copied straight from the picture of
// the text, row by row, it costs a fraction of setting up a painter. Only where nothing but the
// picture and the ground is seen there (no focus frame) and pixels map one to one.
bool ScrollingCaption::CopySliver(QPaintDevice* device, const QRect& fresh, const QPoint& offset)
{
    if (device->devType() != QInternal::Image || hasFocus())
        return false;
    auto* image = static_cast<QImage*>(device);
    const QRect target = fresh.translated(offset);
    if (image->devicePixelRatio() != 1 || image->depth() != 32 || !image->rect().contains(target)
        || !PictureReady(1))
        return false;
    if (m_pictureImage.isNull() || m_pictureImage.format() != image->format()
        || m_pictureKey != m_picture.cacheKey()) {
        m_pictureImage = m_picture.toImage().convertToFormat(image->format());
        m_pictureKey = m_picture.cacheKey();
        QImage ground(1, 1, image->format());
        ground.fill(palette().color(backgroundRole()));
        m_ground = *reinterpret_cast<const quint32*>(ground.constBits());
    }
    const QRect shown = fresh & TextRect();
    for (int y = fresh.top(); y <= fresh.bottom(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image->scanLine(y + offset.y())) + target.left();
        std::fill_n(row, fresh.width(), m_ground);
        if (!shown.isEmpty())
            std::memcpy(row + (shown.left() - fresh.left()),
                reinterpret_cast<const quint32*>(m_pictureImage.constScanLine(y))
                    + (shown.left() - m_left),
                sizeof(quint32) * shown.width());
    }
    return true;
}

void ScrollingCaption::showEvent(QShowEvent* event)
{
    if (!m_fontMade) {
        m_fontMade = true;
        setFont(CaptionFont());
    }
    if (parentWidget() && geometry() != parentWidget()->rect())
        setGeometry(parentWidget()->rect());
    QLabel::showEvent(event);
}

void ScrollingCaption::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && TextRect().contains(event->position().toPoint())) {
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
        m_textWidth = sizeHint().width();
        m_picture = QPixmap();
        update();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
        m_picture = QPixmap();
        break;
    default:
        break;
    }
}

void ScrollingCaption::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    Paint(painter, event->rect());
}

bool ScrollingCaption::PictureReady(qreal ratio) const
{
    return !m_picture.isNull() && m_pictured == text() && m_picture.devicePixelRatio() == ratio
        && m_picture.deviceIndependentSize().toSize() == QSize(m_textWidth, height());
}

void ScrollingCaption::Paint(QPainter& painter, const QRect& area)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QSize size(m_textWidth, height());
    if (!PictureReady(ratio)) {
        m_picture = QPixmap(size * ratio);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(palette().color(backgroundRole()));
        QPainter picture(&m_picture);
        picture.setFont(font());
        style()->drawItemText(&picture, QRect(QPoint(), size).marginsRemoved(contentsMargins()),
            QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(), text(),
            foregroundRole());
        m_pictured = text();
    }
    painter.fillRect(area, palette().color(backgroundRole()));
    const QRect text = TextRect();
    const QRect shown = area & text;
    if (!shown.isEmpty())
        painter.drawPixmap(shown, m_picture,
            QRectF(
                QPointF(shown.topLeft() - text.topLeft()) * ratio, QSizeF(shown.size()) * ratio));
    if (!hasFocus())
        return;
    // Where the keyboard is: a dotted frame in the caption's own colour, round the text.
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.drawRect(text.adjusted(0, 0, -1, -1));
}

}  // namespace valdane::ui::qt
