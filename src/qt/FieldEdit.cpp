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
    setToolTip(why);
    setAccessibleDescription(why);
    update();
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
