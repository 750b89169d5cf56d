// The widget each kind of control is shown by, and the look of the window's labels.
#pragma once

#include <map>

#include <QSize>
#include <QString>

#include "qt/Layout.h"
#include "ui/Controls.h"

class QLabel;
class QObject;
class QStringListModel;
class QWidget;

namespace valdane::ui::qt {

// The entries of each list control as a model, made the first time a list of that control is.
class ListModels
{
public:
    explicit ListModels(QObject* owner);  // owns the models
    // The seven characters' lists of one control hold the same entries, which no one changes: one
    // model serves them all.
    QStringListModel* Of(Ctl c);

private:
    QObject* m_owner;
    std::map<Ctl, QStringListModel*> m_models;
};

// A control element's widget in its start-up state, named for assistive technology.
QWidget* MakeControlWidget(Ctl c, int i, QWidget* parent, ListModels& lists);

// A label of the window, "lblEditor[number]".
QLabel* MakeLabel(const QString& text, int number, LabelStyle style, QWidget* parent);
void StyleLabel(QLabel* label, LabelStyle style);

// The pixels a control's own text needs in `widget` (its own, or one of its kind showing its
// caption): a switch must fit each of its states.
QSize Needed(const ControlInfo& info, QWidget* widget);

}  // namespace valdane::ui::qt
