#include "qt/Announcer.h"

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
    m_text = text;
    // Hidden and shown again: one appearance per message, even for the same words twice.
    hide();
    if (!text.isEmpty())
        show();
}

}  // namespace valdane::ui::qt
