#include "qt/FieldEdit.h"

#include <memory>

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

namespace valdane::ui::qt {

namespace {

// The keys of the window's Undo and Redo.
bool HistoryKey(const QKeyEvent* key)
{
    const QKeySequence pressed(key->keyCombination());
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
        || pressed == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)
        || pressed == QKeySequence(Qt::CTRL | Qt::Key_Y);
}

}  // namespace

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

bool FieldEdit::event(QEvent* event)
{
    // Left to the window's shortcuts rather than taken by the box.
    if (event->type() == QEvent::ShortcutOverride && HistoryKey(static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void FieldEdit::keyPressEvent(QKeyEvent* event)
{
    // Reached only while the window has nothing to undo or redo: then nothing happens.
    if (HistoryKey(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FieldEdit::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    const QList<QAction*> actions = menu->actions();
    // The box's own Undo and Redo come first; the window's take their places.
    QWidget* top = window();
    QAction* undo = top->findChild<QAction*>(QStringLiteral("mnuEditUndo"));
    QAction* redo = top->findChild<QAction*>(QStringLiteral("mnuEditRedo"));
    if (!isReadOnly() && undo && redo && actions.size() > 2) {
        menu->insertAction(actions[0], undo);
        menu->insertAction(actions[0], redo);
        menu->removeAction(actions[0]);
        menu->removeAction(actions[1]);
    }
    menu->exec(event->globalPos());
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
