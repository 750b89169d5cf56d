#include "qt/TabStrip.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

#include "handlers/Handlers.h"

namespace valdane::ui::qt {

namespace {

// Tabs as narrow as a classic tab strip's: the usual padding would make the strips' tab rows, and
// with them the whole window, much wider than the pages need.
class CompactTabs : public QProxyStyle
{
public:
    CompactTabs()
        : QProxyStyle(QApplication::style()->name())
    { }
    int pixelMetric(
        PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return QProxyStyle::pixelMetric(metric, option, widget) / 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

TabStrip::TabStrip(QWidget* parent)
    : QTabBar(parent)
{
    auto* style = new CompactTabs;
    style->setParent(this);
    setStyle(style);
    // Clicking a tab gives the strip the focus, so Ctrl+Tab works right after.
    setFocusPolicy(Qt::StrongFocus);
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setDrawBase(false);
}

int TabStrip::KeyCode(int qtKey)
{
    if (qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab)
        return kTabKey;
    // Letters and digits carry the same numbers in both schemes; nothing else is looked at.
    return qtKey < 0x80 ? qtKey : 0;
}

int TabStrip::ShiftMask(Qt::KeyboardModifiers modifiers)
{
    int mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= kShiftMask;
    if (modifiers & Qt::ControlModifier)
        mask |= kCtrlMask;
    if (modifiers & Qt::AltModifier)
        mask |= kAltMask;
    return mask;
}

QSize TabStrip::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    // What the style leaves of the tab for its caption: a style that another wraps (a platform
    // theme's) measures its padding from its own metrics, not the compact one, and would cut the
    // caption at both ends. The tab takes what the caption is short of.
    QStyleOptionTab option;
    initStyleOption(&option, index);
    option.rect = QRect(QPoint(), size);
    const int room = style()->subElementRect(QStyle::SE_TabBarTabText, &option, this).width();
    const int needed = CaptionWidth(index);
    if (room < needed)
        size.rwidth() += needed - room;
    return size;
}

QRect TabStrip::CaptionRect(int index) const
{
    QStyleOptionTab option;
    initStyleOption(&option, index);
    return style()->subElementRect(QStyle::SE_TabBarTabText, &option, this);
}

int TabStrip::CaptionWidth(int index) const
{
    QString caption = tabText(index);
    caption.remove(QLatin1Char('&'));
    return fontMetrics().horizontalAdvance(caption);
}

bool TabStrip::event(QEvent* event)
{
    // Ctrl or Alt with Tab is the strip's own key while it has the focus, before any shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (KeyCode(key->key()) == kTabKey
            && (ShiftMask(key->modifiers()) & (kCtrlMask | kAltMask))) {
            key->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = KeyCode(key->key());
        const int shift = ShiftMask(key->modifiers());
        if (m_keyHandler)
            m_keyHandler(code, shift);
        if (code == kTabKey && (shift & (kCtrlMask | kAltMask))) {
            key->accept();
            return true;
        }
    }
    return QTabBar::event(event);
}

TabPane::TabPane(QTabBar::Shape shape, QWidget* parent)
    : QWidget(parent)
    , m_shape(shape)
{ }

void TabPane::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.shape = m_shape;
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

}  // namespace valdane::ui::qt
