#pragma once

#include <QWidget>

namespace valdane::ui::qt {

// What the status bar says, told to a screen reader once. The bar's labels never take the focus,
// and a label that changes its text is not read out; a notification that appears is. So each
// message shows this tiny, empty widget anew, which assistive technology sees as a notification
// named with the message appearing (an AT-SPI "showing" change); nothing is painted.
class Announcer : public QWidget
{
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);

    void Announce(const QString& text);
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

}  // namespace valdane::ui::qt
