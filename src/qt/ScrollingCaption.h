#pragma once

#include <QLabel>
#include <QPixmap>

namespace valdane::ui::qt {

// The caption that runs through the black strip. A click, or Space while it has the focus, pauses
// it and the next one lets it run again: moving text must be able to stand still for a reader.
// Assistive technology reads its whole text. Its fixed-pitch font is made the first time it is
// shown, and its width follows from it: a page not opened costs no font. It moves twenty times a
// second, so it paints from a picture of its text made once, never laying the text out again.
class ScrollingCaption : public QLabel
{
    Q_OBJECT
public:
    explicit ScrollingCaption(const QString& text, QWidget* parent = nullptr);
    bool Paused() const { return m_paused; }
    void SetPaused(bool paused);

signals:
    void PausedChanged(bool paused);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_paused = false;
    bool m_fontMade = false;
    QPixmap m_picture;  // the text on its black ground; null until the next paint makes it
    QString m_pictured;  // the text it shows
};

}  // namespace valdane::ui::qt
