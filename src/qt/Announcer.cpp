#include "qt/Announcer.h"

#include <QAccessible>

namespace valdane::ui::qt {

Announcer::Announcer(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ntfStatus"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    hide();
}

void Announcer::Announce(const QString& text)
{
    // Hidden and shown again: one appearance per message, even for the same words twice. The new
    // name is told first, or a screen reader's cache would read the last message's.
    hide();
    m_text = text;
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    if (!text.isEmpty())
        show();
}

}  // namespace valdane::ui::qt
