#include "qt/Accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

#include "qt/DropDown.h"
#include "qt/FieldEdit.h"

namespace valdane::ui::qt {

namespace {

// The list by its label; the entry it shows is its value; its open list is its one child.
class DropDownReading : public QAccessibleWidget
{
public:
    explicit DropDownReading(DropDown* list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return List()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == List()->view() ? 0 : -1;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = List()->view()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            if (List()->view()->isVisible())
                List()->hidePopup();
            else
                List()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    DropDown* List() const { return static_cast<DropDown*>(widget()); }
};

// A text box with its text, its cursor and selection, and (from Qt 6.8 on, which has the state) the
// invalid-entry state while the save would refuse what it holds.
class FieldReading : public QAccessibleWidget,
                     public QAccessibleTextInterface,
                     public QAccessibleEditableTextInterface
{
public:
    explicit FieldReading(FieldEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    { }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Edit()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            Edit()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !Edit()->isReadOnly();
        s.readOnly = Edit()->isReadOnly();
        s.selectableText = true;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        s.invalidEntry = !Edit()->Refusal().isEmpty();
#endif  // before, Qt has no such state: the description alone says why the text is refused
        return s;
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && Edit()->hasSelectedText()) {
            *start = Edit()->selectionStart();
            *end = *start + static_cast<int>(Edit()->selectedText().size());
        }
    }
    int selectionCount() const override
    {
        return Edit()->hasSelectedText() ? 1 : 0;
    }
    void addSelection(int start, int end) override
    {
        setSelection(0, start, end);
    }
    void removeSelection(int) override
    {
        Edit()->deselect();
    }
    void setSelection(int, int start, int end) override
    {
        Edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override
    {
        return Edit()->cursorPosition();
    }
    void setCursorPosition(int position) override
    {
        Edit()->setCursorPosition(position);
    }
    QString text(int start, int end) const override
    {
        return Edit()->text().mid(start, end - start);
    }
    int characterCount() const override
    {
        return static_cast<int>(Edit()->text().size());
    }
    QRect characterRect(int offset) const override
    {
        const QFontMetrics metrics(Edit()->font());
        const QString text = Edit()->text();
        const QRect room = Edit()->contentsRect();
        const int x = room.x() + metrics.horizontalAdvance(text.left(offset));
        const int width = offset < text.size() ? metrics.horizontalAdvance(text.at(offset)) : 1;
        const QRect local(x, room.y(), width, room.height());
        return QRect(Edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int end) override
    {
        Edit()->setCursorPosition(end);
    }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

    // QAccessibleEditableTextInterface: as typing would, through the same rules and events.
    void deleteText(int start, int end) override
    {
        Edit()->setSelection(start, end - start);
        Edit()->del();
    }
    void insertText(int offset, const QString& text) override
    {
        Edit()->setCursorPosition(offset);
        Edit()->insert(text);
    }
    void replaceText(int start, int end, const QString& text) override
    {
        Edit()->setSelection(start, end - start);
        Edit()->insert(text);
    }

private:
    FieldEdit* Edit() const
    {
        return static_cast<FieldEdit*>(widget());
    }
};

QAccessibleInterface* Reading(const QString& className, QObject* object)
{
    if (className == QLatin1String(DropDown::staticMetaObject.className()))
        return new DropDownReading(static_cast<DropDown*>(object));
    if (className == QLatin1String(FieldEdit::staticMetaObject.className()))
        return new FieldReading(static_cast<FieldEdit*>(object));
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&Reading);
        return true;
    }();
    (void)installed;
}

}  // namespace valdane::ui::qt
