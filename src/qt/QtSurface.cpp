/*
 * Ties each control of the window, named by its Ctl and element index, to the Qt widget that
 * stands for it, and offers the rest of the program one way to read and set each kind of control.
 * User actions on the widgets reach the program as Raise events through connections made at
 * registration. Every setter blocks the widget's signals, so values set by code never look like
 * user input. Widgets can be built a page at a time: looking up a control that has no widget yet
 * asks m_makePage to build its page first. A busy depth counts the wait cursors that are pushed,
 * so dialogs can show a normal pointer over them.
 */
#include "qt/QtSurface.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "qt/Dialogs.h"
#include "qt/DropDown.h"
#include "qt/Layout.h"
#include "qt/QtText.h"
#include "qt/ScrollingCaption.h"
#include "qt/TabStrip.h"
#include "qt/TypingLimit.h"

namespace valdane::ui::qt {

namespace {

// The multi-line box keeps lines apart with LF; the program's texts end their lines in CR LF.
QString ToDisplayLines(std::string_view text)
{
    // The conversion from CR LF to LF must happen before display, because the box keeps lines
    // apart with LF only. FromDisplayLines reverses it: "a\r\nb" shows as "a\nb" and is read back
    // as "a\r\nb".
    return FromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::string FromDisplayLines(const QString& text)
{
    return QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
}

}  // namespace

QtSurface::QtSurface(QWidget* window, Dialogs& dialogs)
    : m_window(window)
    , m_dialogs(dialogs)
{ }

void QtSurface::Register(Ctl c, int i, QWidget* widget, int designLeft)
{
    // designLeft is the control's design x position in twips. Left returns it and SetLeft replaces
    // it.
    Entry& entry = m_controls.At(c, i);
    entry.widget = widget;
    entry.left = designLeft;
    Connect(c, i, widget);
    // A switch's state is its caption; assistive technology reads it as the description.
    if (Info(c).kind == Kind::Switch)
        widget->setAccessibleDescription(static_cast<QAbstractButton*>(widget)->text());
}

QWidget* QtSurface::Widget(Ctl c, int i) const
{
    return At(c, i).widget;
}

const QtSurface::Entry& QtSurface::At(Ctl c, int i) const
{
    const Entry& entry = m_controls.At(c, i);
    // Lazy creation: the page that holds the control is built on first use, and building it
    // registers the control, filling this same entry. Callers use the widget without a null check,
    // so the page builder must register every control on its page.
    if (!entry.widget && m_makePage) {
        const PageElement page = PageOfElement(c, i);
        m_makePage(page.pages, page.element);
    }
    return entry;
}

int QtSurface::ToPixels(int twips) const
{
    // The scale applies to twips converted to pixels at 15 twips per pixel, with rounding. For
    // example, 3495 twips at scale 1.5 is 349.5, which rounds to 350 pixels.
    return qRound(twips * m_scale / kTwipsPerPixel);
}

void QtSurface::Connect(Ctl c, int i, QWidget* widget)
{
    switch (Info(c).kind) {
    case Kind::Text:
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (Info(c).typingLimit > 0) {
                // The validator is parented to the edit, so Qt deletes it with the edit. The entry
                // keeps the pointer so that both paths can reset the limit's baseline: user edits
                // here and code-set text in PutText.
                At(c, i).limit = new TypingLimit(Info(c).typingLimit, edit);
                edit->setValidator(At(c, i).limit);
            }
            // textEdited comes from the user only (typing, paste, undo); code-set text is raised
            // by SetText itself.
            QObject::connect(edit, &QLineEdit::textEdited, edit, [this, c, i](const QString& text) {
                if (TypingLimit* limit = At(c, i).limit)
                    limit->SetBaseline(text.size());
                RaiseTextChanged(c, i);
            });
        }
        break;
    case Kind::List:
        // A combo box reports only the user's choice through activated. A list widget's
        // currentRowChanged also fires on code changes, which is why PutListIndex blocks signals.
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            QObject::connect(
                combo, &QComboBox::activated, combo, [this, c, i] { RaiseClick(c, i); });
        else if (auto* list = qobject_cast<QListWidget*>(widget))
            QObject::connect(
                list, &QListWidget::currentRowChanged, list, [this, c, i] { RaiseClick(c, i); });
        break;
    case Kind::Check:
    case Kind::Switch:
    case Kind::Button:
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QObject::connect(
                button, &QAbstractButton::clicked, button, [this, c, i] { RaiseClick(c, i); });
        break;
    case Kind::TabStrip:
        if (auto* strip = qobject_cast<TabStrip*>(widget)) {
            QObject::connect(
                strip, &QTabBar::currentChanged, strip, [this, c] { RaiseClick(c, -1); });
            strip->SetKeyHandler(
                [this, c](int keyCode, int shift) { RaiseKeyDown(c, keyCode, shift); });
        }
        break;
    default:
        break;
    }
}

void QtSurface::Cover(Ctl c, int i)
{
    Entry& entry = At(c, i);
    // The covered flag makes the next SetLeft decide the widget's visibility again, even for kinds
    // that SetLeft would not otherwise show or hide.
    entry.covered = true;
    entry.widget->hide();
}

int QtSurface::Left(Ctl c, int i) const
{
    return At(c, i).left;
}

void QtSurface::SetLeft(Ctl c, int i, int x)
{
    Entry& entry = At(c, i);
    entry.left = x;
    QWidget* w = entry.widget;
    // The caption stays where it is, filling its strip, and shifts its text instead: it moves
    // twenty times a second, and that is the cheapest way to show it.
    if (c == Ctl::lblScroll) {
        static_cast<ScrollingCaption*>(w)->SetTextLeft(ToPixels(x));
        return;
    }
    // Only x moves; the widget keeps the vertical position it already has.
    w->move(ToPixels(x), w->y());
    // A page or picture moved out of the window is hidden: nothing on it takes the focus or reads
    // to assistive technology as showing.
    const Kind kind = Info(c).kind;
    if (entry.covered || kind == Kind::Page || kind == Kind::Picture) {
        entry.covered = false;
        const QWidget* parent = w->parentWidget();
        // A widget with no parent counts as in view. Otherwise it is in view when its geometry
        // overlaps the parent's rectangle at all, even partly.
        const bool inView = !parent || QRect(QPoint(), parent->size()).intersects(w->geometry());
        // A page's controls are made before it comes into view, so that they show with it.
        if (inView && kind == Kind::Page && m_makePage)
            m_makePage(c, i);
        w->setVisible(inView);
    }
}

bool QtSurface::Enabled(Ctl c, int i) const
{
    // The control's own state, not its ancestors'.
    return !At(c, i).widget->testAttribute(Qt::WA_ForceDisabled);
}

void QtSurface::SetEnabled(Ctl c, int i, bool enabled)
{
    At(c, i).widget->setEnabled(enabled);
}

int QtSurface::TabCount(Ctl strip) const
{
    // Strips are registered as element -1, and the static cast relies on every TabStrip control
    // being a QTabBar.
    return static_cast<const QTabBar*>(At(strip, -1).widget)->count();
}

void QtSurface::Restore(Ctl c, int i, const Value& value)
{
    // A value of the wrong alternative for the control's kind is ignored, so restoring never
    // changes a control from mismatched data.
    const int* number = std::get_if<int>(&value);
    const std::string* text = std::get_if<std::string>(&value);
    switch (Info(c).kind) {
    case Kind::Picture:
        if (number)
            SetLeft(c, i, *number);
        break;
    case Kind::List:
        if (number)
            PutListIndex(c, i, *number);
        break;
    case Kind::Check:
        if (number)
            PutCheckValue(c, i, *number);
        break;
    case Kind::Switch:
    case Kind::Label:
        if (text)
            PutCaption(c, i, *text);
        break;
    case Kind::Text:
    case Kind::ReadOnly:
        if (text)
            PutText(c, i, *text);
        break;
    default:
        break;
    }
}

void QtSurface::WithNormalPointer(const std::function<void()>& show)
{
    const bool busy = m_busyDepth > 0;
    // While the program is busy, an arrow cursor is pushed over the wait cursor for the dialog.
    // The guard pops it even if show throws, leaving the busy cursors as they were.
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    struct Restore
    {
        bool busy;
        ~Restore()
        {
            if (busy)
                QApplication::restoreOverrideCursor();
        }
    } restore{busy};
    show();
}

void QtSurface::ShowMessage(const Message& message)
{
    // The count and the last message are recorded before the dialog opens, so they are set even
    // while the dialog is still showing.
    ++m_messagesShown;
    m_lastMessage = message;
    WithNormalPointer([&] { m_dialogs.ShowMessage(m_window, message); });
}

ChangedFileAnswer QtSurface::AskChangedFile(const std::string& path)
{
    // Cancel is the answer unless the dialog sets another one.
    ChangedFileAnswer answer = ChangedFileAnswer::Cancel;
    WithNormalPointer(
        [&] { answer = m_dialogs.AskChangedFile(m_window, QString::fromLocal8Bit(path)); });
    return answer;
}

void QtSurface::SetBusy(bool busy)
{
    // Calls can nest: each true pushes one wait cursor, and each false pops one. A false with
    // nothing pushed does nothing, so the override stack never underflows.
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_busyDepth;
    } else if (m_busyDepth > 0) {
        QApplication::restoreOverrideCursor();
        --m_busyDepth;
    }
}

std::string QtSurface::GetText(Ctl c, int i) const
{
    QWidget* w = At(c, i).widget;
    // The casts run in this order: a one-line field, then a multi-line box (converted back to CR
    // LF), then a label. Any other widget reads as an empty string.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text().toStdString();
    if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        return FromDisplayLines(box->toPlainText());
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text().toStdString();
    return {};
}

void QtSurface::PutText(Ctl c, int i, std::string_view text)
{
    const Entry& entry = At(c, i);
    QWidget* w = entry.widget;
    const QSignalBlocker blocker(w);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        const QString value = FromUtf8(text);
        // The typing limit applies to what the user adds, never to text set here.
        if (entry.limit)
            entry.limit->SetBaseline(value.size());
        // A rule rewriting the field while the user types keeps the cursor where it was, at the
        // end of the text when it was there.
        const int cursor = edit->cursorPosition();
        const bool atEnd = cursor == edit->text().size();
        const bool typing = edit->hasFocus();
        edit->setText(value);
        if (typing && !atEnd)
            edit->setCursorPosition(std::min(cursor, static_cast<int>(value.size())));
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
        box->setPlainText(ToDisplayLines(text));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(FromUtf8(text));
    }
}

int QtSurface::GetListIndex(Ctl c, int i) const
{
    QWidget* w = At(c, i).widget;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentIndex();
    if (auto* list = qobject_cast<QListWidget*>(w))
        return list->currentRow();
    return -1;
}

void QtSurface::PutListIndex(Ctl c, int i, int index)
{
    QWidget* w = At(c, i).widget;
    const QSignalBlocker blocker(w);
    // A DropDown is tried first and gets its own Show instead of a plain index change.
    if (auto* list = qobject_cast<DropDown*>(w))
        list->Show(index);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(index);
    else if (auto* list = qobject_cast<QListWidget*>(w))
        list->setCurrentRow(
            index, index < 0 ? QItemSelectionModel::Clear : QItemSelectionModel::ClearAndSelect);
}

int QtSurface::GetCheckValue(Ctl c, int i) const
{
    auto* check = qobject_cast<QAbstractButton*>(At(c, i).widget);
    // A widget that is not a button reads as 0, the same as unchecked.
    return check && check->isChecked() ? 1 : 0;
}

void QtSurface::PutCheckValue(Ctl c, int i, int value)
{
    if (auto* check = qobject_cast<QAbstractButton*>(At(c, i).widget)) {
        // Blocked, so setting the state never raises a click.
        const QSignalBlocker blocker(check);
        check->setChecked(value != 0);
    }
}

std::string QtSurface::GetCaption(Ctl c, int i) const
{
    QWidget* w = At(c, i).widget;
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text().toStdString();
    return {};
}

void QtSurface::PutCaption(Ctl c, int i, std::string_view caption)
{
    QWidget* w = At(c, i).widget;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(FromUtf8(caption));
        if (Info(c).kind == Kind::Switch && button->accessibleDescription() != button->text())
            button->setAccessibleDescription(button->text());
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(FromUtf8(caption));
        // A word-wrapped label keeps its width and grows to the height its text needs, but never
        // below its minimum height. Any other label keeps its height and takes the width its text
        // needs.
        if (label->wordWrap())  // the description grows downwards with its text
            label->resize(label->width(),
                std::max(label->minimumHeight(), label->heightForWidth(label->width())));
        else
            label->resize(label->sizeHint().width(), label->height());
    }
}

int QtSurface::GetSelectedTab(Ctl strip) const
{
    // Tabs are numbered from 1 for the program, and PutSelectedTab converts back. For example,
    // Qt's index 0 is tab 1.
    return static_cast<const QTabBar*>(At(strip, -1).widget)->currentIndex() + 1;
}

void QtSurface::PutSelectedTab(Ctl strip, int tab)
{
    auto* bar = static_cast<QTabBar*>(At(strip, -1).widget);
    const QSignalBlocker blocker(bar);
    bar->setCurrentIndex(tab - 1);
}

}  // namespace valdane::ui::qt
