/*
 * A combo box that shortens its closed text in the middle to fit the edit field and keeps its
 * tooltip on either the current entry or the withheld reason. User selection reaches Explain
 * through the index signal; Show calls it itself for selections made with signals blocked.
 */
#include "qt/DropDown.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace valdane::ui::qt {

DropDown::DropDown(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &DropDown::Explain);
}

void DropDown::SetWithheld(const QString& why)
{
    // Every load sets it again: an unchanged reason is no news for assistive technology.
    if (why == m_withheld)
        return;
    m_withheld = why;
    setAccessibleDescription(why);
    Explain();
}

void DropDown::Show(int index)
{
    setCurrentIndex(index);
    Explain();
}

void DropDown::Explain()
{
    // A reason, when there is one, takes the tooltip's place over the entry's name.
    setToolTip(m_withheld.isEmpty() ? currentText() : m_withheld);
}

QString DropDown::ClosedText(int index) const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field
        = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(itemText(index), Qt::ElideMiddle, field.width());
}

void DropDown::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // With no entry chosen (index -1) the style's own text is drawn unchanged; the frame is drawn
    // before the label so the label sits on it.
    if (currentIndex() >= 0)
        option.currentText = ClosedText(currentIndex());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace valdane::ui::qt
