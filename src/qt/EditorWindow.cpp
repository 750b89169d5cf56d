#include "qt/EditorWindow.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QTimer>

#include "handlers/Handlers.h"
#include "qt/AboutDialog.h"
#include "qt/Dialogs.h"
#include "qt/DropDown.h"
#include "qt/FieldEdit.h"
#include "qt/Pictures.h"
#include "qt/StatusLine.h"
#include "qt/TabStrip.h"
#include "ui/Strips.h"
#include "ui/Texts.h"
#include "valdane/Version.h"
#include "workflow/Reports.h"

namespace valdane::ui::qt {

namespace {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt's shape for a strip's tab row.
QTabBar::Shape ShapeOf(const StripInfo& strip)
{
    return strip.tabsBelow ? QTabBar::RoundedSouth : QTabBar::RoundedNorth;
}

// Keyboard focus order. A character page has an order of its own: the stats left column first.
const Ctl kCharacterFocusOrder[] = {Ctl::cboNameFace, Ctl::txtLevel, Ctl::txtHPL, Ctl::txtHPR,
    Ctl::txtMPL, Ctl::txtMPR, Ctl::txtPower, Ctl::txtStamina, Ctl::txtSpeed, Ctl::txtMagic,
    Ctl::txtHit, Ctl::txtEvade, Ctl::txtMDef, Ctl::cboHelmet, Ctl::cboArmor,
    Ctl::Count /* the page's weapon list */, Ctl::cboAcc, Ctl::txtTPN, Ctl::chkExp, Ctl::cmdAR};
// The other pages go through their controls row by row, left to right, except the two pages laid
// out in columns, which go down one column and then the next. The top-right strip comes last and
// ends with its first page, so the triple-techs box closes the window's focus chain.
struct FocusPage
{
    Ctl pages;
    int page;
    bool byColumns;
};
const FocusPage kFocusPages[] = {
    {Ctl::picOptionsMisc2, 0, false},
    {Ctl::picOptionsMisc2, 1, false},
    {Ctl::picOptionsMisc2, 2, false},
    {Ctl::picOptionsMisc2, 3, false},
    {Ctl::picOptionsMisc2, 4, false},
    {Ctl::picOptionsMisc2, 5, false},
    {Ctl::picOptionsMisc1, 1, false},
    {Ctl::picOptionsMisc1, 2, true },
    {Ctl::picOptionsMisc1, 3, false},
    {Ctl::picOptionsMisc1, 0, true },
};

// "HP: (left box)" -> "Lucca HP (left box)": the field's label, with the character it belongs to.
QString AccessibleName(Ctl c, int i)
{
    const ControlInfo& info = Info(c);
    QString name = FromUtf8(info.label.empty() ? InitialCaption(c, i) : Describe(c));
    name.remove(QLatin1Char(':'));
    name = name.simplified();
    if (info.page.strip == Ctl::tbsOptions)
        name.prepend(FromUtf8(TabOf(c, i)) + QLatin1Char(' '));
    else if (info.kind == Kind::Picture && info.elements > 0)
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

QFont ScrollFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

constexpr const char* kScrollCaption = "~ " VALDANE_WINDOW_CAPTION " ~";

}  // namespace

EditorWindow::EditorWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_surface(this)
{
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(FromUtf8(kWindowCaption));
    setWindowIcon(WindowIcon());

    m_recheck = new QTimer(this);
    m_recheck->setSingleShot(true);
    m_recheck->setInterval(0);
    connect(m_recheck, &QTimer::timeout, this, &EditorWindow::Recheck);
    m_surface.SetEvents(WatchedEvents());
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("frmEditorClient"));
    setCentralWidget(m_client);
    // Below the arrangement, which keeps its place and size.
    m_status = new StatusLine(this);
    setStatusBar(m_status);

    CreateMenus();
    for (const StripInfo& strip : kStrips)
        CreateStrip(strip.strip);
    for (const StripInfo& strip : kStrips)
        CreatePages(strip.pages);
    CreateControls();
    CreateStaticParts();

    m_surface.SetScale(FitScale());
    PlaceAll();
    StartUpStacking();
    SetTabOrder();

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    m_surface.Widget(Ctl::tbsOptions, -1)->setFocus();

    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setObjectName(QStringLiteral("tmrScroll"));
    m_scrollTimer->setInterval(kScrollInterval);
    connect(m_scrollTimer, &QTimer::timeout, this, &EditorWindow::ScrollCaption);
    UpdateScrolling();
}

EditorWindow::~EditorWindow()
{
    // A pointer left busy by an interrupted run must not outlive the window.
    while (m_surface.BusyDepth() > 0)
        m_surface.SetBusy(false);
}

void EditorWindow::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* open = file->addAction(
        QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), this, &EditorWindow::Open);
    open->setObjectName(QStringLiteral("mnuFileOpen"));
    QAction* save = file->addAction(
        QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), this, &EditorWindow::Save);
    save->setObjectName(QStringLiteral("mnuFileSave"));
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileSep"));
    // Exit ends the program at once, without asking and without saving.
    QAction* exit = file->addAction(QStringLiteral("&Exit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("mnuFileExit"));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addAction(QStringLiteral("&Help"))
        ->setObjectName(QStringLiteral("mnuFileHelp"));  // does nothing
    help->addSeparator()->setObjectName(QStringLiteral("mnuHelpSep"));
    QAction* about = help->addAction(QStringLiteral("&About"), this, &EditorWindow::ShowAbout);
    about->setObjectName(QStringLiteral("mnuFileAbout"));
}

void EditorWindow::CreateStrip(Ctl ctl)
{
    const StripInfo& info = StripOf(ctl);
    auto* pane = new TabPane(ShapeOf(info), m_client);
    pane->setObjectName(FromUtf8(Info(ctl).name) + QStringLiteral("Pane"));
    auto* bar = new TabStrip(m_client);
    bar->setObjectName(FromUtf8(Info(ctl).name));
    bar->setShape(ShapeOf(info));
    bar->setAccessibleName(FromUtf8(Info(ctl).label));
    for (std::string_view tab : info.tabs)
        bar->addTab(FromUtf8(tab));
    bar->setCurrentIndex(0);
    // Registered after the tabs exist: adding the first tab selects it, which is no user's click.
    m_surface.Register(ctl, -1, bar, 0);
    const auto placement = std::find_if(
        Placements().begin(), Placements().end(), [ctl](auto& p) { return p.ctl == ctl; });
    m_strips.push_back({ctl, bar, pane, placement->rect});
}

void EditorWindow::CreatePages(Ctl pages)
{
    const StripInfo& strip = StripOf(pages);
    for (const Placement& p : Placements()) {
        if (p.ctl != pages)
            continue;
        for (int k : Elements(pages)) {
            auto* page = new QWidget(m_client);
            page->setObjectName(FromUtf8(ElementName(pages, k)));
            page->setAccessibleName(FromUtf8(strip.tabs[static_cast<std::size_t>(k)]));
            // A page hides the strip's body behind it.
            page->setAutoFillBackground(true);
            m_surface.Register(pages, k, page, p.rect.x);
            Keep(page, p.rect);
        }
    }
}

QWidget* EditorWindow::Container(Spot spot, int element) const
{
    if (spot.page == Ctl::Count)
        return m_client;
    return m_surface.Widget(spot.page, spot.element == kEvery ? element : spot.element);
}

void EditorWindow::CreateControls()
{
    // The black strip the scrolling caption runs through.
    m_scrollStrip = new QWidget(Container(kScrollStripSpot, kScrollStripSpot.element));
    m_scrollStrip->setObjectName(QStringLiteral("Picture1"));
    m_scrollStrip->setAutoFillBackground(true);
    QPalette palette = m_scrollStrip->palette();
    palette.setColor(QPalette::Window, Qt::black);
    m_scrollStrip->setPalette(palette);
    Keep(m_scrollStrip, kScrollStrip);

    for (const Placement& p : Placements()) {
        const ControlInfo& info = Info(p.ctl);
        if (info.kind == Kind::Page || info.kind == Kind::TabStrip)
            continue;
        std::vector<int> elements;
        if (p.element != kEvery)
            elements.push_back(p.element);
        else
            for (int k : Elements(p.ctl))
                elements.push_back(k);
        for (int i : elements) {
            QWidget* parent
                = p.ctl == Ctl::lblScroll ? m_scrollStrip : Container(SpotOf(p.ctl, i), i);
            QWidget* widget = CreateControl(p.ctl, i, parent);
            widget->setObjectName(FromUtf8(ElementName(p.ctl, i)));
            m_surface.Register(p.ctl, i, widget, p.rect.x);
            QSize needed;
            const QFontMetrics metrics(widget->font());
            switch (info.kind) {
            case Kind::Check:
                needed = widget->sizeHint();
                break;
            case Kind::Switch:
            case Kind::Button: {
                // A switch must fit each of its states.
                int width = metrics.horizontalAdvance(static_cast<QPushButton*>(widget)->text());
                for (std::string_view caption : info.entries)
                    width = std::max(width, metrics.horizontalAdvance(FromUtf8(caption)));
                needed = QSize(width + 12, metrics.height() + 4);
                break;
            }
            case Kind::Text:
                needed = QSize(0, metrics.height() + 6);
                break;
            default:
                break;
            }
            Keep(widget, p.rect, needed);
        }
    }
}

QWidget* EditorWindow::CreateControl(Ctl c, int i, QWidget* parent)
{
    const ControlInfo& info = Info(c);
    switch (info.kind) {
    case Kind::Text: {
        auto* edit = new FieldEdit(parent);
        edit->setAccessibleName(AccessibleName(c, i));
        return edit;
    }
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
            box->setAccessibleName(AccessibleName(c, i));
            return box;
        } else {
            auto* edit = new QLineEdit(parent);
            edit->setReadOnly(true);
            edit->setAccessibleName(AccessibleName(c, i));
            return edit;
        }
    case Kind::List:
        if (c == Ctl::lstPortal) {
            auto* list = new QListWidget(parent);
            for (std::string_view entry : info.entries)
                list->addItem(FromUtf8(entry));
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setCurrentRow(-1);
            list->setAccessibleName(AccessibleName(c, i));
            return list;
        } else {
            auto* combo = new DropDown(parent);
            combo->setEditable(false);
            for (std::string_view entry : info.entries)
                combo->addItem(FromUtf8(entry));
            combo->setCurrentIndex(-1);
            combo->setAccessibleName(AccessibleName(c, i));
            return combo;
        }
    case Kind::Check: {
        auto* check = new QCheckBox(FromUtf8(InitialCaption(c, i)), parent);
        check->setAccessibleName(AccessibleName(c, i));
        return check;
    }
    case Kind::Switch:
    case Kind::Button: {
        auto* button = new QPushButton(FromUtf8(InitialCaption(c, i)), parent);
        button->setAutoDefault(false);
        button->setAccessibleName(AccessibleName(c, i));
        return button;
    }
    case Kind::Label: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        if (c == Ctl::lblScroll) {
            label->setFont(ScrollFont());
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, QColor(0, 255, 0));
            palette.setColor(QPalette::Window, Qt::black);
            label->setPalette(palette);
            // Opaque, so that a step of the caption moves its pixels instead of painting it anew.
            label->setAutoFillBackground(true);
            label->setText(QString::fromLatin1(kScrollCaption));
        } else {
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        label->setAccessibleName(AccessibleName(c, i));
        return label;
    }
    case Kind::Picture: {
        auto* picture = new LazyPicture(
            [c, i] { return c == Ctl::imgChar ? Portrait(i) : PortalPicture(i); }, parent);
        picture->setScaledContents(true);
        picture->setAccessibleName(AccessibleName(c, i));
        return picture;
    }
    case Kind::Page:
    case Kind::TabStrip:
        break;
    }
    return new QWidget(parent);
}

void EditorWindow::CreateStaticParts()
{
    int number = 0;
    auto nextName = [&number](const char* array) {
        if (number == ui::kDescriptionLabel)
            ++number;
        return QStringLiteral("%1[%2]").arg(QLatin1String(array)).arg(number++);
    };
    for (const StaticLabel& s : StaticLabels()) {
        const int copies = s.spot.element == kEvery ? Info(s.spot.page).elements : 1;
        for (int k = 0; k < copies; ++k) {
            auto* label = new QLabel(FromUtf8(s.text), Container(s.spot, k));
            label->setObjectName(nextName("lblEditor"));
            label->setTextFormat(Qt::PlainText);
            QSize needed;
            switch (s.style) {
            case LabelStyle::Plain:
                label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                needed = label->sizeHint();
                break;
            case LabelStyle::Title:
                label->setFont(TitleFont());
                label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                needed = label->sizeHint();
                break;
            case LabelStyle::Warning:
                label->setFont(WarningFont());
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                break;
            }
            Keep(label, s.rect, needed);
        }
    }
    number = 0;
    for (const Line& line : Lines()) {
        const int copies = line.spot.element == kEvery ? Info(line.spot.page).elements : 1;
        for (int k = 0; k < copies; ++k) {
            auto* rule = new QFrame(Container(line.spot, k));
            rule->setObjectName(QStringLiteral("lnEditor[%1]").arg(number++));
            rule->setFrameShape(QFrame::HLine);
            rule->setFrameShadow(QFrame::Sunken);
            Keep(rule, line.rect);
        }
    }
}

void EditorWindow::Keep(QWidget* widget, const TwipRect& rect, QSize needed)
{
    m_sized.push_back({widget, rect, needed});
}

double EditorWindow::FitScale() const
{
    double scale = 1.0;
    auto need = [&scale](int pixels, int twips) {
        if (pixels > 0 && twips > 0)
            scale = std::max(scale, pixels * double(kTwipsPerPixel) / twips);
    };
    for (const Sized& s : m_sized) {
        need(s.needed.width(), s.rect.w);
        need(s.needed.height(), s.rect.h);
    }
    for (const Strip& strip : m_strips) {
        need(strip.bar->sizeHint().width(), strip.rect.w);
        // The tab row lies between the strip's edge and its pages.
        const auto pages = std::find_if(Placements().begin(), Placements().end(),
            [&](auto& p) { return p.ctl == StripOf(strip.ctl).pages; });
        const int row = strip.bar->shape() == QTabBar::RoundedSouth
            ? strip.rect.y + strip.rect.h - (pages->rect.y + pages->rect.h)
            : pages->rect.y - strip.rect.y;
        need(strip.bar->sizeHint().height(), row);
    }
    // In steps of 1/20, so that small differences between fonts give the same window.
    return std::ceil(scale * 20.0 - 1e-9) / 20.0;
}

QRect EditorWindow::PixelRect(const TwipRect& r) const
{
    const int x = m_surface.ToPixels(r.x), y = m_surface.ToPixels(r.y);
    return {x, y, m_surface.ToPixels(r.x + r.w) - x, m_surface.ToPixels(r.y + r.h) - y};
}

void EditorWindow::PlaceAll()
{
    m_client->setFixedSize(PixelRect(kClientArea).size());
    for (const Sized& s : m_sized) {
        QRect rect = PixelRect(s.rect);
        // A page's controls round their edges from the page's own corner, so the page takes the
        // size its twips give from there; rounding from its place in the window could leave it a
        // pixel short of a control that spans it.
        if (s.widget->parentWidget() == m_client)
            rect.setSize(PixelRect({0, 0, s.rect.w, s.rect.h}).size());
        s.widget->setGeometry(rect);
        if (auto* label = qobject_cast<QLabel*>(s.widget); label && label->wordWrap())
            label->setMinimumHeight(label->height());
    }
    for (const Strip& strip : m_strips) {
        const QRect all = PixelRect(strip.rect);
        const int row = strip.bar->sizeHint().height();
        if (strip.bar->shape() == QTabBar::RoundedSouth) {
            strip.pane->setGeometry(all.x(), all.y(), all.width(), all.height() - row);
            strip.bar->setGeometry(all.x(), all.bottom() + 1 - row, all.width(), row);
        } else {
            strip.bar->setGeometry(all.x(), all.y(), all.width(), row);
            strip.pane->setGeometry(all.x(), all.y() + row, all.width(), all.height() - row);
        }
    }
    // The caption runs at its natural width.
    QWidget* caption = m_surface.Widget(Ctl::lblScroll, -1);
    caption->resize(caption->sizeHint().width(), caption->height());
    // All eight portal entries in view at once.
    auto* portals = static_cast<QListWidget*>(m_surface.Widget(Ctl::lstPortal, -1));
    const int rowHeight = (portals->height() - 2 * portals->frameWidth()) / portals->count();
    for (int k = 0; k < portals->count(); ++k) {
        portals->item(k)->setSizeHint(QSize(0, rowHeight));
        portals->item(k)->setTextAlignment(Qt::AlignCenter);
    }
}

void EditorWindow::StartUpStacking()
{
    // Every page stands at its strip's page position with page 0 on top, and the portal pictures
    // lie on each other with picture 0 on top. What lies underneath is hidden until a tab click
    // or a portal pick moves it.
    for (Ctl stacked : {kStrips[0].pages, kStrips[1].pages, kStrips[2].pages, Ctl::imgPortal}) {
        for (int k = Info(stacked).elements - 1; k >= 0; --k)
            m_surface.Widget(stacked, k)->raise();
        for (int k = 1; k < Info(stacked).elements; ++k)
            m_surface.Cover(stacked, k);
    }
}

void EditorWindow::SetTabOrder()
{
    std::vector<QWidget*> order{m_surface.Widget(Ctl::tbsOptions, -1)};
    for (int slot = 0; slot < kPerCharacter; ++slot)
        for (Ctl c : kCharacterFocusOrder)
            order.push_back(c == Ctl::Count
                    ? m_surface.Widget(kWeaponLists[static_cast<std::size_t>(slot)], -1)
                    : m_surface.Widget(c, slot));
    Ctl strip = Ctl::tbsOptions;
    for (const FocusPage& f : kFocusPages) {
        if (const Ctl owner = StripOf(f.pages).strip; owner != strip) {
            strip = owner;
            order.push_back(m_surface.Widget(strip, -1));
        }
        struct Spotted
        {
            TwipRect rect;
            QWidget* widget;
        };
        std::vector<Spotted> controls;
        for (const Placement& p : Placements()) {
            const ControlInfo& info = Info(p.ctl);
            if (info.kind == Kind::Page || info.kind == Kind::TabStrip || info.kind == Kind::Picture
                || info.kind == Kind::Label)
                continue;
            const int i = p.element == kEvery ? -1 : p.element;
            const Spot spot = SpotOf(p.ctl, i);
            if (spot.page == f.pages && spot.element == f.page)
                controls.push_back({p.rect, m_surface.Widget(p.ctl, i)});
        }
        std::stable_sort(controls.begin(), controls.end(), [&f](const auto& a, const auto& b) {
            return f.byColumns ? std::pair(a.rect.x, a.rect.y) < std::pair(b.rect.x, b.rect.y)
                               : std::pair(a.rect.y, a.rect.x) < std::pair(b.rect.y, b.rect.x);
        });
        for (const Spotted& c : controls)
            order.push_back(c.widget);
    }
    for (std::size_t k = 1; k < order.size(); ++k)
        QWidget::setTabOrder(order[k - 1], order[k]);
}

void EditorWindow::ScrollCaption()
{
    m_surface.SetLeft(Ctl::lblScroll, -1, tmrScroll_Timer(m_surface.Left(Ctl::lblScroll, -1)));
}

void EditorWindow::OpenFile(const QString& path)
{
    if (path.isEmpty()) {
        // A cancelled dialog yields no name, which loads nothing.
        SetResult(workflow::OpenCancelledText(m_process.currentFile));
        return;
    }
    const bool grantsSet = !workflow::NextSaveAlso(m_surface).empty();
    const int messages = m_surface.MessagesShown();
    workflow::LoadResult result = workflow::LoadResult::Failed;
    m_running = true;
    const bool ran = Guarded(workflow::kOpenFailedTitle, [&] {
        result
            = workflow::LoadStateFile(m_surface, m_process, QFile::encodeName(path).toStdString());
    });
    m_running = false;
    if (ran && result == workflow::LoadResult::Loaded) {
        m_status->SetFile(path, FromUtf8(workflow::FormatInWords(m_process.format)));
        SetResult(workflow::LoadedText(
            m_process.currentFile, m_surface.MessagesShown() - messages, grantsSet));
    } else {
        SetResult(workflow::OpenFailedText(m_surface.LastMessage().text, m_process.currentFile));
    }
    Recheck();
}

void EditorWindow::Open()
{
    OpenFile(Dialogs::OpenFileName(this, OpenDialogFilter()));
}

void EditorWindow::Save()
{
    // Before the first Open there is no file name, and the save does nothing.
    const std::string path = m_process.currentFile;
    if (path.empty()) {
        SetResult(workflow::NothingToSaveText());
        return;
    }
    workflow::SaveResult result = workflow::SaveResult::Failed;
    m_running = true;
    const bool ran = Guarded(workflow::kSaveFailedTitle,
        [&] { result = workflow::SaveStateFile(m_surface, m_process, path); });
    m_running = false;
    const std::string clock
        = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString();
    if (!ran)
        result = workflow::SaveResult::Failed;
    switch (result) {
    case workflow::SaveResult::NoFile:
        break;
    case workflow::SaveResult::Saved:
        SetResult(workflow::SavedText(path, clock, m_process.bytesChanged));
        break;
    case workflow::SaveResult::SavedEarly:
        SetResult(
            workflow::SavedEarlyText(path, clock, m_process.bytesChanged, ui::kPerCharacter - 1));
        break;
    case workflow::SaveResult::Refused:
        SetResult(workflow::RefusedText(m_process.refused));
        FocusRefusedField();
        break;
    case workflow::SaveResult::Failed:
        SetResult(workflow::SaveFailedText(m_surface.LastMessage().text));
        break;
    case workflow::SaveResult::Cancelled:
        SetResult(std::string(workflow::kSaveCancelled));
        break;
    case workflow::SaveResult::Reloaded:
        SetResult(workflow::ReloadedText(path));
        break;
    }
    Recheck();
}

void EditorWindow::FocusRefusedField()
{
    if (m_process.refused.empty())
        return;
    const gamedata::Problem& first = m_process.refused.front();
    // The field's own tab comes to the front the way a click on it would bring it.
    if (const Ctl strip = Info(first.ctl).page.strip; strip != Ctl::Count)
        m_surface.SelectTab(strip, PageIndex(first.ctl, first.element) + 1);
    QWidget* field = m_surface.Widget(first.ctl, first.element);
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

void EditorWindow::SetResult(const std::string& text)
{
    m_status->SetResult(FromUtf8(text));
}

Events EditorWindow::WatchedEvents()
{
    Events events = EditorEvents();
    auto watch = [this](auto handler) {
        return [this, handler](ui::Surface& ui, Ctl c, int i) {
            handler(ui, c, i);
            Edited(c, i);
        };
    };
    events.textChanged = watch(events.textChanged);
    events.click = watch(events.click);
    return events;
}

void EditorWindow::Edited(Ctl c, int i)
{
    m_recheck->start();
    if (m_running)
        return;
    if (const auto slot = workflow::ChangedRecordOf(m_process, c, i))
        SetResult(workflow::OnlyNameAndFaceSaved(*slot));
}

void EditorWindow::Recheck()
{
    m_recheck->stop();
    m_status->SetNextSave(FromUtf8(workflow::NextSaveAlso(m_surface)));
    // With no file open nothing is saved, so nothing is refused.
    std::vector<gamedata::Problem> problems;
    if (!m_process.currentFile.empty()) {
        bool early = false;
        problems = workflow::PlanSave(m_surface, m_process, early).Problems();
    }
    for (int k = 0; k < static_cast<int>(Ctl::Count); ++k) {
        const auto c = static_cast<Ctl>(k);
        if (Info(c).kind != Kind::Text)
            continue;
        for (int i : Elements(c)) {
            const auto problem = std::find_if(problems.begin(), problems.end(),
                [c, i](const gamedata::Problem& p) { return p.ctl == c && p.element == i; });
            static_cast<FieldEdit*>(m_surface.Widget(c, i))
                ->SetRefusal(
                    problem == problems.end() ? QString() : FromUtf8(gamedata::Expected(*problem)));
        }
    }
}

bool EditorWindow::CaptionScrolling() const
{
    return m_scrollTimer->isActive();
}

void EditorWindow::UpdateScrolling()
{
    if (!m_scrollTimer)
        return;
    const bool seen = isVisible() && !isMinimized();
    if (seen && !m_scrollTimer->isActive())
        m_scrollTimer->start();
    else if (!seen && m_scrollTimer->isActive())
        m_scrollTimer->stop();
}

void EditorWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        UpdateScrolling();
}

void EditorWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    UpdateScrolling();
}

void EditorWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    UpdateScrolling();
}

bool EditorWindow::Guarded(const char* title, const std::function<void()>& action)
{
    // An exception must not cross Qt's event loop; the engine does not throw, but memory can run
    // out. The busy pointer is given back on the way out of the run.
    std::string reason;
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "unknown";
    }
    m_surface.ShowMessage(
        {title, "Stopped by an unexpected error (" + reason + ").", Icon::Critical});
    return false;
}

void EditorWindow::ShowAbout()
{
    if (!m_about)
        m_about = new AboutDialog(this);
    // Modal without a nested event loop: the editor takes no input until the box is closed.
    m_about->open();
}

}  // namespace valdane::ui::qt
