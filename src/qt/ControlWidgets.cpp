#include "qt/ControlWidgets.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>

#include "qt/DropDown.h"
#include "qt/FieldEdit.h"
#include "qt/Pictures.h"
#include "qt/QtText.h"
#include "qt/ScrollingCaption.h"
#include "valdane/Version.h"

namespace valdane::ui::qt {

namespace {

constexpr const char* kScrollCaption = "~ " VALDANE_WINDOW_CAPTION " ~";

// "HP: (left box)" -> "Lucca HP (left box)": the field's label, with the character it belongs to.
QString AccessibleName(Ctl c, int i)
{
    const ControlInfo& info = Info(c);
    QString name = FromUtf8(SpokenName(c, i));
    if (info.kind == Kind::Picture && info.elements > 0 && info.page.strip != Ctl::tbsOptions)
        name.replace(QStringLiteral("picture"), QStringLiteral("%1 picture").arg(i));
    return name;
}

QFont TitleFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(13.5);
    return font;
}

QFont WarningFont()
{
    QFont font(QStringLiteral("Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(6.75);
    font.setBold(true);
    return font;
}

// Gives a widget its font the first time it is shown: a font of its own costs a look through the
// system's fonts, which a page never opened need not pay for.
class FontAtFirstShow : public QObject
{
public:
    FontAtFirstShow(QWidget* widget, QFont (*make)())
        : QObject(widget)
        , m_make(make)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            static_cast<QWidget*>(watched)->setFont(m_make());
            deleteLater();
        }
        return false;
    }

private:
    QFont (*m_make)();
};

// A list's entries at once: one insertion, not one per entry.
QStringList Entries(const ControlInfo& info)
{
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(info.entries.size()));
    for (std::string_view entry : info.entries)
        entries << FromUtf8(entry);
    return entries;
}

}  // namespace

ListModels::ListModels(QObject* owner)
    : m_owner(owner)
{ }

// The seven characters' lists of one control hold the same entries, which no one changes: one
// model serves them all, made once.
QStringListModel* ListModels::Of(Ctl c)
{
    QStringListModel*& model = m_models[c];
    if (!model)
        model = new QStringListModel(Entries(Info(c)), m_owner);
    return model;
}

QWidget* MakeControlWidget(Ctl c, int i, QWidget* parent, ListModels& lists)
{
    const ControlInfo& info = Info(c);
    QWidget* widget = nullptr;
    switch (info.kind) {
    case Kind::Text:
        widget = new FieldEdit(parent);
        break;
    case Kind::ReadOnly:
        if (c == Ctl::txtEpoch) {
            auto* box = new QPlainTextEdit(parent);
            box->setReadOnly(true);
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            box->setPlainText(
                FromUtf8(InitialText(c)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            QPalette palette = box->palette();
            palette.setColor(QPalette::Base, palette.color(QPalette::Button));
            box->setPalette(palette);
            widget = box;
        } else {
            auto* edit = new QLineEdit(parent);
            edit->setReadOnly(true);
            widget = edit;
        }
        break;
    case Kind::List:
        if (c == Ctl::lstPortal) {
            auto* list = new QListWidget(parent);
            list->addItems(Entries(info));
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setCurrentRow(-1);
            widget = list;
        } else {
            auto* combo = new DropDown(parent);
            combo->setEditable(false);
            combo->setModel(lists.Of(c));
            combo->setCurrentIndex(-1);
            widget = combo;
        }
        break;
    case Kind::Check:
        widget = new QCheckBox(FromUtf8(InitialCaption(c, i)), parent);
        break;
    case Kind::Switch:
    case Kind::Button: {
        auto* button = new QPushButton(FromUtf8(InitialCaption(c, i)), parent);
        button->setAutoDefault(false);
        widget = button;
        break;
    }
    case Kind::Label: {
        if (c == Ctl::lblScroll) {
            widget = new ScrollingCaption(QString::fromLatin1(kScrollCaption), parent);
            break;
        }
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
    }
    case Kind::Picture: {
        auto* picture = new LazyPicture(
            [c, i] { return c == Ctl::imgChar ? Portrait(i) : PortalPicture(i); }, parent);
        picture->setScaledContents(true);
        widget = picture;
        break;
    }
    case Kind::Page:
    case Kind::TabStrip:
        return new QWidget(parent);
    }
    // The scrolling caption is read as its whole text, and so is the description line, whose name
    // is what it says; what it is, is its description.
    if (info.kind == Kind::Label && c != Ctl::lblScroll)
        widget->setAccessibleDescription(AccessibleName(c, i));
    else if (c != Ctl::lblScroll)
        widget->setAccessibleName(AccessibleName(c, i));
    return widget;
}

// A label of the window: its style's alignment and font.
void StyleLabel(QLabel* label, LabelStyle style)
{
    switch (style) {
    case LabelStyle::Plain:
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case LabelStyle::Title:
        label->setFont(TitleFont());
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        break;
    case LabelStyle::Warning:
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    }
}

QLabel* MakeLabel(const QString& text, int number, LabelStyle style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblEditor[%1]").arg(number));
    label->setTextFormat(Qt::PlainText);
    if (style == LabelStyle::Warning)
        new FontAtFirstShow(label, &WarningFont);
    StyleLabel(label, style);
    return label;
}

// The pixels a control's own text needs: a switch must fit each of its states.
QSize Needed(const ControlInfo& info, QWidget* widget)
{
    const QFontMetrics metrics(widget->font());
    switch (info.kind) {
    case Kind::Check:
        return widget->sizeHint();
    case Kind::Switch:
    case Kind::Button: {
        int width = metrics.horizontalAdvance(static_cast<QPushButton*>(widget)->text());
        for (std::string_view caption : info.entries)
            width = std::max(width, metrics.horizontalAdvance(FromUtf8(caption)));
        return QSize(width + 12, metrics.height() + 4);
    }
    case Kind::Text:
        return QSize(0, metrics.height() + 6);
    default:
        return {};
    }
}

}  // namespace valdane::ui::qt
