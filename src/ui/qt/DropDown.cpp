/*
 * A combo box that paints its closed label itself, elided at the right to the edit field's width,
 * and whose tooltip follows the full text of the current entry.
 */
#include "ui/qt/DropDown.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace valdane::ui::qt {

DropDown::DropDown(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] { setToolTip(currentText()); });
}

void DropDown::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field
        = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Only the style option's copy is elided; currentText() still returns the whole name for the
    // tooltip.
    option.currentText
        = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace valdane::ui::qt
