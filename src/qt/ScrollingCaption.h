#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace valdane::ui::qt {

// The caption that runs through the black strip. A click on its text, or Space while it has the
// focus, pauses it and the next one lets it run again: moving text must be able to stand still for
// a reader. Assistive technology reads its whole text. Its fixed-pitch font is made the first time
// it is shown, and its text's width follows from it: a page not opened costs no font.
// It moves twenty times a second, so a step costs as little as Qt allows: the widget fills its
// strip and stays still; a step shifts the text's pixels in the window's backing store and fills
// only the sliver it uncovers, copied from a picture of the text made once, at once and without a
// move's geometry work or a posted update.
class ScrollingCaption : public QLabel
{
    Q_OBJECT
public:
    explicit ScrollingCaption(const QString& text, QWidget* parent = nullptr);
    bool Paused() const { return m_paused; }
    void SetPaused(bool paused);
    // Where the text's left edge stands in the strip, in pixels.
    int TextLeft() const { return m_left; }
    void SetTextLeft(int left);
    // The text's rectangle in the widget, which fills the strip.
    QRect TextRect() const { return {m_left, 0, m_textWidth, height()}; }

signals:
    void PausedChanged(bool paused);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Paint(QPainter& painter, const QRect& area);
    bool PaintAtOnce(const QRect& was, int dx);
    bool CopySliver(QPaintDevice* device, const QRect& fresh, const QPoint& offset);
    bool PictureReady(qreal ratio) const;

    bool m_paused = false;
    bool m_fontMade = false;
    int m_left = 0;
    int m_textWidth = 0;
    QPixmap m_picture;  // the text on its black ground; null until the next paint makes it
    QString m_pictured;  // the text it shows
    QImage m_pictureImage;  // the picture in the backing store's pixel format, for CopySliver
    qint64 m_pictureKey = 0;  // the picture it was made from
    quint32 m_ground = 0;  // the ground colour as one pixel of that format
};

}  // namespace valdane::ui::qt
