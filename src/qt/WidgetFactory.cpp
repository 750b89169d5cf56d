#include "qt/WidgetFactory.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>

#include "qt/Arrangement.h"
#include "qt/DropDown.h"
#include "qt/FieldEdit.h"
#include "qt/Pictures.h"
#include "qt/QtSurface.h"
#include "qt/QtText.h"
#include "qt/ScrollingCaption.h"
#include "qt/TabStrip.h"
#include "valdane/Version.h"

namespace valdane::ui::qt {

namespace {

constexpr const char* kScrollCaption = "~ " VALDANE_WINDOW_CAPTION " ~";

// Qt's shape for a strip's tab row.
QTabBar::Shape ShapeOf(const StripInfo& strip)
{
    return strip.tabsBelow ? QTabBar::RoundedSouth : QTabBar::RoundedNorth;
}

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

class Factory
{
public:
    Factory(QtSurface& surface, QWidget* client, Arrangement& arrangement)
        : m_surface(surface)
        , m_client(client)
        , m_arrangement(arrangement)
    { }

    void Build()
    {
        for (const StripInfo& strip : kStrips)
            CreateStrip(strip);
        for (const StripInfo& strip : kStrips)
            CreatePages(strip);
        CreateControls();
        CreateLabels();
        CreateLines();
    }

private:
    // The window itself for the strips and their pages; otherwise the page the element stands on.
    QWidget* Container(PageOf where, int element) const
    {
        const PageElement at = PageOfElement(where, element);
        return at.pages == Ctl::Count ? m_client : m_surface.Widget(at.pages, at.element);
    }

    static const Placement& PlacementOf(Ctl c)
    {
        return *std::find_if(
            Placements().begin(), Placements().end(), [c](auto& p) { return p.ctl == c; });
    }

    // The elements a row stands for.
    static std::vector<int> ElementsOf(const Placement& p)
    {
        if (p.element != kEvery)
            return {p.element};
        std::vector<int> elements;
        for (int k : Elements(p.ctl))
            elements.push_back(k);
        return elements;
    }

    void CreateStrip(const StripInfo& info)
    {
        const Ctl ctl = info.strip;
        auto* pane = new TabPane(ShapeOf(info), m_client);
        pane->setObjectName(FromUtf8(Info(ctl).name) + QStringLiteral("Pane"));
        auto* bar = new TabStrip(m_client);
        bar->setObjectName(FromUtf8(Info(ctl).name));
        bar->setShape(ShapeOf(info));
        bar->setAccessibleName(FromUtf8(Info(ctl).label));
        for (std::string_view tab : info.tabs)
            bar->addTab(FromUtf8(tab));
        bar->setCurrentIndex(0);
        // Registered after the tabs exist: adding the first tab selects it, which is no user's
        // click.
        m_surface.Register(ctl, -1, bar, 0);
        m_arrangement.KeepStrip(bar, pane, PlacementOf(ctl).rect, PlacementOf(info.pages).rect);
    }

    void CreatePages(const StripInfo& strip)
    {
        const Placement& p = PlacementOf(strip.pages);
        for (int k : Elements(strip.pages)) {
            auto* page = new QWidget(m_client);
            page->setObjectName(FromUtf8(ElementName(strip.pages, k)));
            page->setAccessibleName(FromUtf8(strip.tabs[static_cast<std::size_t>(k)]));
            // A page hides the strip's body behind it.
            page->setAutoFillBackground(true);
            m_surface.Register(strip.pages, k, page, p.rect.x);
            m_arrangement.Keep(page, p.rect);
        }
    }

    void CreateControls()
    {
        // The black strip the scrolling caption runs through.
        m_scrollStrip = new QWidget(Container(kScrollStripPage, -1));
        m_scrollStrip->setObjectName(QStringLiteral("Picture1"));
        m_scrollStrip->setAutoFillBackground(true);
        QPalette palette = m_scrollStrip->palette();
        palette.setColor(QPalette::Window, Qt::black);
        m_scrollStrip->setPalette(palette);
        m_arrangement.Keep(m_scrollStrip, kScrollStrip);

        for (const Placement& p : Placements()) {
            const ControlInfo& info = Info(p.ctl);
            if (info.kind == Kind::Page || info.kind == Kind::TabStrip)
                continue;
            for (int i : ElementsOf(p)) {
                QWidget* parent = p.ctl == Ctl::lblScroll ? m_scrollStrip : Container(info.page, i);
                QWidget* widget = CreateControl(p.ctl, i, parent);
                widget->setObjectName(FromUtf8(ElementName(p.ctl, i)));
                m_surface.Register(p.ctl, i, widget, p.rect.x);
                m_arrangement.Keep(widget, p.rect, Needed(info, widget));
            }
        }
    }

    // The pixels a control's own text needs: a switch must fit each of its states.
    static QSize Needed(const ControlInfo& info, QWidget* widget)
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

    QWidget* CreateControl(Ctl c, int i, QWidget* parent)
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
                combo->setModel(ListOf(c, info));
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
        if (c != Ctl::lblScroll)  // read as its whole text
            widget->setAccessibleName(AccessibleName(c, i));
        return widget;
    }

    // The static captions are the elements of one label array; element 140 is the description
    // line, a control of its own.
    QLabel* NewLabel(const QString& text, QWidget* parent)
    {
        if (m_labels == kDescriptionLabel)
            ++m_labels;
        auto* label = new QLabel(text, parent);
        label->setObjectName(QStringLiteral("lblEditor[%1]").arg(m_labels++));
        label->setTextFormat(Qt::PlainText);
        return label;
    }

    // A list's entries at once: one insertion, not one per entry.
    static QStringList Entries(const ControlInfo& info)
    {
        QStringList entries;
        entries.reserve(static_cast<qsizetype>(info.entries.size()));
        for (std::string_view entry : info.entries)
            entries << FromUtf8(entry);
        return entries;
    }

    // The seven characters' lists of one control hold the same entries, which no one changes: one
    // model serves them all, made once.
    QStringListModel* ListOf(Ctl c, const ControlInfo& info)
    {
        QStringListModel*& model = m_lists[c];
        if (!model)
            model = new QStringListModel(Entries(info), m_client);
        return model;
    }

    // Labels of one text and style need the same room; the seven character pages repeat theirs, so
    // each text is measured once.
    QSize LabelNeeds(QLabel* label, LabelStyle style)
    {
        auto [at, added] = m_needed.try_emplace({label->text(), static_cast<int>(style)});
        if (added)
            at->second = label->sizeHint();
        return at->second;
    }

    void CreateLabel(const QString& text, QWidget* parent, const TwipRect& rect, LabelStyle style)
    {
        QLabel* label = NewLabel(text, parent);
        QSize needed;
        switch (style) {
        case LabelStyle::Plain:
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            needed = LabelNeeds(label, style);
            break;
        case LabelStyle::Title:
            label->setFont(TitleFont());
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            needed = LabelNeeds(label, style);
            break;
        case LabelStyle::Warning:
            new FontAtFirstShow(label, &WarningFont);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            break;
        }
        m_arrangement.Keep(label, rect, needed);
    }

    void CreateLabels()
    {
        // Each field's label beside it, with the control table's text.
        for (const Placement& p : Placements()) {
            if (p.label.Empty())
                continue;
            for (int i : ElementsOf(p))
                CreateLabel(FromUtf8(Info(p.ctl).label), Container(Info(p.ctl).page, i), p.label,
                    LabelStyle::Plain);
        }
        // The page titles of the strip table.
        for (const StripInfo& strip : kStrips)
            for (std::size_t k = 0; k < strip.titles.size(); ++k)
                if (!strip.titles[k].empty())
                    CreateLabel(FromUtf8(strip.titles[k]),
                        m_surface.Widget(strip.pages, static_cast<int>(k)), kTitle,
                        LabelStyle::Title);
        for (const PageText& text : PageTexts())
            CreateLabel(FromUtf8(text.text), Container(text.page, -1), text.rect, text.style);
    }

    void CreateLines()
    {
        int number = 0;
        for (const Line& line : Lines()) {
            const int copies
                = line.page.page < 0 ? Info(StripOf(line.page.strip).pages).elements : 1;
            for (int k = 0; k < copies; ++k) {
                auto* rule = new QFrame(Container(line.page, k));
                rule->setObjectName(QStringLiteral("lnEditor[%1]").arg(number++));
                rule->setFrameShape(QFrame::HLine);
                rule->setFrameShadow(QFrame::Sunken);
                m_arrangement.Keep(rule, line.rect);
            }
        }
    }

    QtSurface& m_surface;
    QWidget* m_client;
    Arrangement& m_arrangement;
    QWidget* m_scrollStrip = nullptr;
    int m_labels = 0;
    std::map<std::pair<QString, int>, QSize> m_needed;
    std::map<Ctl, QStringListModel*> m_lists;
};

}  // namespace

void BuildWidgets(QtSurface& surface, QWidget* client, Arrangement& arrangement)
{
    Factory(surface, client, arrangement).Build();
}

}  // namespace valdane::ui::qt
