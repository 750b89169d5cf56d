#include "qt/FieldEdit.h"

#include <QPainter>

namespace valdane::ui::qt {

FieldEdit::FieldEdit(QWidget* parent)
    : QLineEdit(parent)
{ }

void FieldEdit::SetRefusal(const QString& why)
{
    if (why == m_refusal)
        return;
    m_refusal = why;
    Explain();
    update();
}

void FieldEdit::SetWithheld(const QString& why)
{
    if (why == m_withheld)
        return;
    m_withheld = why;
    Explain();
}

void FieldEdit::Explain()
{
    const QString& why = m_withheld.isEmpty() ? m_refusal : m_withheld;
    setToolTip(why);
    // Set only when it changes: each setting is news for assistive technology.
    if (accessibleDescription() != why)
        setAccessibleDescription(why);
}

void FieldEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (m_refusal.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(Qt::red), 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

}  // namespace valdane::ui::qt
