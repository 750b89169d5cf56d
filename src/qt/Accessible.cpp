/*
 * Gives Qt's accessibility layer its own readings for four of the editor's widget classes, picked
 * by class name in a factory that is installed once. Each reading wraps its widget and answers
 * name, value, state and text queries from that widget's live state. The text readings offer their
 * text interfaces through interface_cast, which Qt asks before it calls any text method. A tab
 * strip's reading makes one TabReading per tab index the first time that tab is asked for,
 * registers it with QAccessible to get an id, and deletes those ids when the strip's reading is
 * destroyed.
 */
#include "qt/Accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QTabBar>

#include "qt/Announcer.h"
#include "qt/DropDown.h"
#include "qt/FieldEdit.h"
#include "qt/TabStrip.h"

namespace valdane::ui::qt {

namespace {

// Read-only text: the whole of `Text()` as what a screen reader reads, with no caret.
template <class Base> class ReadOnlyText : public Base, public QAccessibleTextInterface
{
public:
    using Base::Base;

    // Qt reaches the text methods below only through this cast. Any other interface type is left
    // to the widget base.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return Base::interface_cast(t);
    }
    // The one thing a subclass supplies: every text query below reads from it.
    virtual QString Text() const = 0;

    // There is no selection and no caret: nothing is ever reported selected, the cursor stays at
    // 0, and the setters do nothing.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    // Qt passes an end offset, and mid takes a length. For "Lucca", text(1, 3) gives mid(1, 2),
    // which is "uc".
    QString text(int start, int end) const override { return Text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Text().size()); }
    // No per-character geometry: an empty rectangle, and -1 for "no character at this point".
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    // There is no formatting, so the attribute run is empty at the offset asked for.
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }
};

// The list by its label; the entry it shows is its value, as its text; its open list is its one
// child.
class DropDownReading : public ReadOnlyText<QAccessibleWidget>
{
public:
    explicit DropDownReading(DropDown* list)
        : ReadOnlyText(list, QAccessible::ComboBox)
    { }
    // The shown entry, so a reader can go through it character by character with the ReadOnlyText
    // methods.
    QString Text() const override { return List()->currentText(); }

    // Only the value is the shown entry. The name and the rest come from the widget base, so the
    // label given as accessible name is what names the list.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return List()->currentText();
        return QAccessibleWidget::text(t);
    }
    // Exactly one child, the popup view, whether the popup is open or not.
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
        // Expanded follows the popup view's visibility, and collapsed is always its opposite.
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
        // Both actions toggle the popup: a visible view is hidden, and a hidden one is shown.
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
    // widget() is the DropDown given to the constructor, so the cast holds.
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

    // The value is the edit's whole text. Writing the value goes through the edit's setText below.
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
        // Editable and readOnly both come from isReadOnly, so exactly one of them is set.
        s.editable = !Edit()->isReadOnly();
        s.readOnly = Edit()->isReadOnly();
        s.selectableText = true;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // Any non-empty Refusal() marks the entry invalid.
        s.invalidEntry = !Edit()->Refusal().isEmpty();
#endif  // before, Qt has no such state: the description alone says why the text is refused
        return s;
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // Only selection 0 exists. Its end is its start plus the selected length: selecting "cca"
        // in "Lucca" gives 2 to 5.
        if (index == 0 && Edit()->hasSelectedText()) {
            *start = Edit()->selectionStart();
            *end = *start + static_cast<int>(Edit()->selectedText().size());
        }
    }
    int selectionCount() const override
    {
        return Edit()->hasSelectedText() ? 1 : 0;
    }
    // A line edit holds one selection, so adding one replaces it.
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
        // Qt's setSelection takes a start and a length, hence end - start.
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
        // The box starts at the contents' left edge plus the width of the text before the offset.
        // For offset 2 in "Lucca", that is the width of "Lu". Past the last character the box is
        // one pixel wide, like a caret. The result is mapped to screen coordinates.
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
        // The screen point is mapped into the edit first, since cursorPositionAt works in widget
        // coordinates.
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int end) override
    {
        // Moving the cursor to the substring's end makes the line edit scroll it into view.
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
        // Selecting the range first lets del() remove all of it in one step. With no selection it
        // would remove only the character after the cursor.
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
        // insert() replaces the current selection, so selecting first turns the insert into a
        // replacement.
        Edit()->insert(text);
    }

private:
    FieldEdit* Edit() const
    {
        return static_cast<FieldEdit*>(widget());
    }
};

// The status bar's notification, named with the message it tells.
class AnnouncerReading : public QAccessibleWidget
{
public:
    explicit AnnouncerReading(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    { }
    // The name is the Announcer's current message, which Announce sets before it sends
    // NameChanged.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<Announcer*>(widget())->Text();
        return QAccessibleWidget::text(t);
    }
};

// A tab of a strip: selected when it is the strip's current one, focused only while the strip has
// the focus too (three strips each have a current tab; only one of them can have the focus).
class TabReading : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // Stands for one tab by its index. No QObject backs it, so object() returns null.
    TabReading(QTabBar* bar, int index)
        : m_bar(bar)
        , m_index(index)
    { }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    // The QPointer goes null if the bar is deleted. The index counts only while the bar still has
    // that many tabs.
    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    QObject* object() const override { return nullptr; }
    // The window is taken from the bar's reading.
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_bar.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        // Mnemonic markers are dropped from the name: "&Stats" is read as "Stats".
        if (t == QAccessible::Name)
            return m_bar->tabText(m_index).remove(QLatin1Char('&'));
        if (t == QAccessible::Description)
            return m_bar->tabToolTip(m_index);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect tab = m_bar->tabRect(m_index);
        // The tab's rectangle in the bar, moved to screen coordinates.
        return {m_bar->mapToGlobal(tab.topLeft()), tab.size()};
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // A stale tab reports only invalid and nothing else.
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        s.selected = m_index == m_bar->currentIndex();
        // Three strips can each have a current tab, so a tab is focused only when it is selected
        // and its bar has the focus.
        s.focused = s.selected && m_bar->hasFocus();
        s.disabled = !m_bar->isEnabled() || !m_bar->isTabEnabled(m_index);
        s.invisible = !m_bar->isVisible() || !m_bar->isTabVisible(m_index);
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // Pressing makes the tab current, as a click would.
        if (isValid() && action == pressAction())
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

// A strip's tab row: its tabs are its children.
class TabStripReading : public QAccessibleWidget
{
public:
    explicit TabStripReading(QTabBar* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    { }
    // The tab readings were registered with QAccessible, which holds them by id, so the strip
    // removes them by id here.
    ~TabStripReading() override
    {
        for (QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    // The count follows the bar live, so added or removed tabs show at once.
    int childCount() const override { return Bar()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= Bar()->count())
            return nullptr;
        // The same index gives back the same registered reading each time, so assistive technology
        // sees one object per tab.
        if (const auto known = m_tabs.constFind(index); known != m_tabs.cend())
            return QAccessible::accessibleInterface(*known);
        auto* tab = new TabReading(Bar(), index);
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only tabs already asked for are in the map. Any other child gives -1.
        for (auto at = m_tabs.cbegin(); at != m_tabs.cend(); ++at)
            if (QAccessible::accessibleInterface(at.value()) == child)
                return at.key();
        return -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        // The current tab is the focus child only while the bar itself has the focus.
        return Bar()->hasFocus() ? child(Bar()->currentIndex()) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        // The strip is named by the bar's accessibleName.
        if (t == QAccessible::Name)
            return Bar()->accessibleName();
        return QAccessibleWidget::text(t);
    }

private:
    QTabBar* Bar() const { return static_cast<QTabBar*>(widget()); }

    // Mutable because child(), a const method, fills it.
    mutable QHash<int, QAccessible::Id> m_tabs;
};

// Qt calls this with the object's class name. The casts hold because the name matched exactly. Any
// other class, subclasses included, gets nullptr, which leaves it to Qt's own readings.
QAccessibleInterface* Reading(const QString& className, QObject* object)
{
    if (className == QLatin1String(TabStrip::staticMetaObject.className()))
        return new TabStripReading(static_cast<TabStrip*>(object));
    if (className == QLatin1String(Announcer::staticMetaObject.className()))
        return new AnnouncerReading(static_cast<Announcer*>(object));
    if (className == QLatin1String(DropDown::staticMetaObject.className()))
        return new DropDownReading(static_cast<DropDown*>(object));
    if (className == QLatin1String(FieldEdit::staticMetaObject.className()))
        return new FieldReading(static_cast<FieldEdit*>(object));
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    // A function-local static is initialised only once, so later calls install nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(&Reading);
        return true;
    }();
    (void)installed;
}

}  // namespace valdane::ui::qt
