#include "qt/WidgetFactory.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "qt/Arrangement.h"
#include "qt/ControlWidgets.h"
#include "qt/FieldEdit.h"
#include "qt/FocusOrder.h"
#include "qt/QtSurface.h"
#include "qt/QtText.h"
#include "qt/TabStrip.h"

namespace valdane::ui::qt {

namespace {

// Qt's shape for a strip's tab row.
QTabBar::Shape ShapeOf(const StripInfo& strip)
{
    return strip.tabsBelow ? QTabBar::RoundedSouth : QTabBar::RoundedNorth;
}

// One thing to make on a page, in the order the whole window is made in.
struct Planned
{
    enum class What { ScrollStrip, Control, Label, Line };
    What what = What::Control;
    Ctl ctl = Ctl::Count;  // a control's
    int element = -1;
    TwipRect rect{};
    QString text;  // a label's
    LabelStyle style = LabelStyle::Plain;
    int number = 0;  // a label's or a rule's number in its name

    static Planned At(What what, const TwipRect& rect)
    {
        Planned item;
        item.what = what;
        item.rect = rect;
        return item;
    }
};

// A page array and its element; Ctl::Count for the window itself.
using PageKey = std::pair<Ctl, int>;

PageKey KeyOf(PageElement at)
{
    return {at.pages, at.element};
}

}  // namespace

class WidgetFactory::Pages
{
public:
    Pages(QtSurface& surface, QWidget* client, MadeHook made)
        : m_surface(surface)
        , m_client(client)
        , m_made(std::move(made))
        , m_lists(client)
    { }

    void MakeStartUp()
    {
        for (const StripInfo& strip : kStrips)
            CreateStrip(strip);
        for (const StripInfo& strip : kStrips)
            CreatePages(strip);
        Plan();
        // What is in view: the window's own and each strip's first page.
        std::vector<PageKey> inView;
        for (const auto& [key, items] : m_plans)
            if (key.first == Ctl::Count || key.second == 0)
                inView.push_back(key);
        for (const PageKey& key : inView)
            Make(key, [&](QWidget* widget, const TwipRect& rect, QSize needed) {
                m_arrangement.Keep(widget, rect, needed);
            });
        MeasureTheRest();
        m_surface.SetScale(m_arrangement.FitScale());
        m_arrangement.Place(m_surface, m_client);
        StackPagesAtStartUp(m_surface);
        FinishControls();
        SetFocusOrder(m_surface);
        m_measure.reset();
        m_surface.SetPageMaker([this](Ctl pages, int element) { MakeLater({pages, element}); });
    }

private:
    // The window itself for the strips and their pages; otherwise the page the element stands on.
    QWidget* Container(PageKey key) const
    {
        return key.first == Ctl::Count ? m_client : m_surface.Widget(key.first, key.second);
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

    static Planned Control(Ctl c, int i, const TwipRect& rect)
    {
        Planned item = Planned::At(Planned::What::Control, rect);
        item.ctl = c;
        item.element = i;
        return item;
    }
    static Planned Numbered(Planned item, int number)
    {
        item.number = number;
        return item;
    }

    // Everything that stands on a page, listed under its page in the order the window makes it, so
    // that siblings stack the same whichever page is made first, and numbered as they are met.
    void Plan()
    {
        auto add = [this](PageElement at, Planned item) {
            m_plans[KeyOf(at)].push_back(std::move(item));
        };
        // The black strip the scrolling caption runs through.
        add(PageOfElement(kScrollStripPage, -1),
            Planned::At(Planned::What::ScrollStrip, kScrollStrip));
        for (const Placement& p : Placements()) {
            const ControlInfo& info = Info(p.ctl);
            if (info.kind == Kind::Page || info.kind == Kind::TabStrip)
                continue;
            for (int i : ElementsOf(p))
                add(PageOfElement(p.ctl, i), Control(p.ctl, i, p.rect));
        }
        // Each field's label beside it, with the control table's text.
        auto label
            = [&](PageElement at, const QString& text, const TwipRect& rect, LabelStyle style) {
                  if (m_labels == kDescriptionLabel)  // element 140 is the description line
                      ++m_labels;
                  add(at,
                      {.what = Planned::What::Label,
                          .rect = rect,
                          .text = text,
                          .style = style,
                          .number = m_labels++});
              };
        for (const Placement& p : Placements()) {
            if (p.label.Empty())
                continue;
            for (int i : ElementsOf(p))
                label(PageOfElement(Info(p.ctl).page, i), FromUtf8(Info(p.ctl).label), p.label,
                    LabelStyle::Plain);
        }
        // The page titles of the strip table.
        for (const StripInfo& strip : kStrips)
            for (std::size_t k = 0; k < strip.titles.size(); ++k)
                if (!strip.titles[k].empty())
                    label({strip.pages, static_cast<int>(k)}, FromUtf8(strip.titles[k]), kTitle,
                        LabelStyle::Title);
        for (const PageText& text : PageTexts())
            label(PageOfElement(text.page, -1), FromUtf8(text.text), text.rect, text.style);
        int number = 0;
        for (const Line& line : Lines()) {
            const int copies
                = line.page.page < 0 ? Info(StripOf(line.page.strip).pages).elements : 1;
            for (int k = 0; k < copies; ++k)
                add(PageOfElement(line.page, k),
                    Numbered(Planned::At(Planned::What::Line, line.rect), number++));
        }
    }

    // Makes what stands on a page; `keep` takes each widget with its rectangle and the pixels its
    // text needs.
    template <typename Keep> void Make(PageKey key, Keep keep)
    {
        const auto node = m_plans.extract(key);
        if (node.empty())
            return;
        QWidget* container = Container(key);
        for (const Planned& item : node.mapped()) {
            switch (item.what) {
            case Planned::What::ScrollStrip: {
                m_scrollStrip = new QWidget(container);
                m_scrollStrip->setObjectName(QStringLiteral("Picture1"));
                m_scrollStrip->setAutoFillBackground(true);
                QPalette palette = m_scrollStrip->palette();
                palette.setColor(QPalette::Window, Qt::black);
                m_scrollStrip->setPalette(palette);
                keep(m_scrollStrip, item.rect, QSize());
                break;
            }
            case Planned::What::Control: {
                const Ctl c = item.ctl;
                const int i = item.element;
                QWidget* widget = MakeControlWidget(
                    c, i, c == Ctl::lblScroll ? m_scrollStrip : container, m_lists);
                widget->setObjectName(FromUtf8(ElementName(c, i)));
                m_surface.Register(c, i, widget, item.rect.x);
                keep(widget, item.rect, Needed(Info(c), widget));
                m_unfinished.push_back({c, i, widget});
                break;
            }
            case Planned::What::Label: {
                QLabel* label = MakeLabel(item.text, item.number, item.style, container);
                keep(label, item.rect, LabelNeeds(item, label));
                break;
            }
            case Planned::What::Line: {
                auto* rule = new QFrame(container);
                rule->setObjectName(QStringLiteral("lnEditor[%1]").arg(item.number));
                rule->setFrameShape(QFrame::HLine);
                rule->setFrameShadow(QFrame::Sunken);
                keep(rule, item.rect, QSize());
                break;
            }
            }
        }
    }

    // A page not made at the start, made now and placed at the scale the start worked out.
    void MakeLater(PageKey key)
    {
        // The page is out of view (the surface makes a page before showing it), so what is made
        // on it shows with it.
        Make(key, [&](QWidget* widget, const TwipRect& rect, QSize) {
            Arrangement::PlaceOne(m_surface, m_client, widget, rect);
        });
        FinishControls();
        SetFocusOrder(m_surface);
    }

    // What follows the placing of the control elements just made: the portal list's rows, the
    // portal pictures' stacking, and whatever the window adds.
    void FinishControls()
    {
        for (const auto& [c, i, widget] : std::exchange(m_unfinished, {})) {
            if (c == Ctl::lstPortal)
                SizePortalRows(static_cast<QListWidget*>(widget));
            if (c == Ctl::imgPortal && i == Info(c).firstElement)
                StackPortals(m_surface);
            if (m_made)
                m_made(c, i, widget);
        }
    }

    // The pixels the captions of the pages not made yet need, measured without making them: one
    // measuring widget of each kind takes each caption in turn, the way the made ones are measured.
    void MeasureTheRest()
    {
        for (const auto& [key, items] : m_plans)
            for (const Planned& item : items) {
                QSize needed;
                if (item.what == Planned::What::Label) {
                    needed = LabelNeeds(item, nullptr);
                } else if (item.what == Planned::What::Control) {
                    const ControlInfo& info = Info(item.ctl);
                    needed = NeededBy(info, item.element);
                }
                if (!needed.isEmpty())
                    m_arrangement.Need(item.rect, needed);
            }
    }

    QSize NeededBy(const ControlInfo& info, int i)
    {
        const QString caption = FromUtf8(InitialCaption(info.id, i));
        QWidget* measure = nullptr;
        switch (info.kind) {
        case Kind::Check: {
            auto [at, added] = m_checkNeeds.try_emplace(caption);
            if (added) {
                Measuring().check.setText(caption);
                at->second = Measuring().check.sizeHint();
            }
            return at->second;
        }
        case Kind::Switch:
        case Kind::Button:
            Measuring().button.setText(caption);
            measure = &Measuring().button;
            break;
        case Kind::Text:
            measure = &Measuring().edit;
            break;
        default:
            return {};
        }
        return Needed(info, measure);
    }

    // One widget of each kind that measures captions of pages not made yet; gone after the start.
    struct Measure
    {
        QLabel label;
        QLabel title;
        QCheckBox check;
        QPushButton button;
        FieldEdit edit;
    };

    // Labels of one text and style need the same room; the seven character pages repeat theirs, so
    // each text is measured once: on `made`, the label just made with it, or else on a measuring
    // label. A warning wraps within its room and needs none.
    QSize LabelNeeds(const Planned& item, QLabel* made)
    {
        if (item.style == LabelStyle::Warning)
            return {};
        auto [at, added] = m_needed.try_emplace({item.text, static_cast<int>(item.style)});
        if (added) {
            QLabel* label = made;
            if (!label) {
                label = item.style == LabelStyle::Title ? &Measuring().title : &Measuring().label;
                label->setText(item.text);
            }
            at->second = label->sizeHint();
        }
        return at->second;
    }

    Measure& Measuring()
    {
        if (!m_measure) {
            m_measure = std::make_unique<Measure>();
            m_measure->label.setTextFormat(Qt::PlainText);
            m_measure->title.setTextFormat(Qt::PlainText);
            StyleLabel(&m_measure->label, LabelStyle::Plain);
            StyleLabel(&m_measure->title, LabelStyle::Title);
        }
        return *m_measure;
    }

    QtSurface& m_surface;
    QWidget* m_client;
    MadeHook m_made;
    Arrangement m_arrangement;
    std::map<PageKey, std::vector<Planned>> m_plans;  // what the pages not made yet hold
    QWidget* m_scrollStrip = nullptr;
    std::vector<std::tuple<Ctl, int, QWidget*>> m_unfinished;  // made, not yet finished
    int m_labels = 0;
    std::unique_ptr<Measure> m_measure;
    std::map<std::pair<QString, int>, QSize> m_needed;
    std::map<QString, QSize> m_checkNeeds;
    ListModels m_lists;
};

WidgetFactory::WidgetFactory(QtSurface& surface, QWidget* client, MadeHook made)
    : m_pages(std::make_unique<Pages>(surface, client, std::move(made)))
{ }

WidgetFactory::~WidgetFactory() = default;

void WidgetFactory::MakeStartUp()
{
    m_pages->MakeStartUp();
}

}  // namespace valdane::ui::qt
