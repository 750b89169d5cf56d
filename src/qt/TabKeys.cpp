#include "qt/TabKeys.h"

#include <QApplication>
#include <QShortcut>
#include <QWidget>

#include "qt/Layout.h"
#include "qt/QtSurface.h"
#include "ui/Strips.h"

namespace valdane::ui::qt {

namespace {

// The same field on another page of the strip: on a character page, the same control of the other
// character (a weapon list is each character's own); on the other strips' pages, none.
std::pair<Ctl, int> Counterpart(Ctl c, int i, Ctl strip, int page)
{
    if (strip != Ctl::tbsOptions || c == Ctl::Count)
        return {Ctl::Count, -1};
    for (Ctl weapon : kWeaponLists)
        if (weapon == c)
            return {kWeaponLists[static_cast<std::size_t>(page)], -1};
    if (Info(c).elements == 0)
        return {Ctl::Count, -1};
    return {c, page};
}

bool TakesKeys(const QWidget* widget)
{
    return widget && widget->isEnabled() && widget->isVisibleTo(widget->window())
        && (widget->focusPolicy() & Qt::TabFocus);
}

}  // namespace

TabKeys::TabKeys(QtSurface& surface, QWidget* window)
    : QObject(window)
    , m_surface(surface)
    , m_window(window)
{
    auto add = [this](QKeySequence keys, auto action) {
        auto* shortcut = new QShortcut(keys, m_window);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { Step(1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { Step(1); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [this] { Step(-1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { Step(-1); });
    for (int k = 1; k <= kPerCharacter; ++k)
        add(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + k)), [this, k] {
            Focus focus = Holder();
            if (focus.strip != Ctl::tbsOptions)
                focus = {Ctl::tbsOptions};
            Select(focus, k);
        });
}

TabKeys::Focus TabKeys::Holder() const
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return {};
    for (const StripInfo& strip : kStrips) {
        if (m_surface.MadeWidget(strip.strip, -1) == focus)
            return {strip.strip};
        for (int k : Elements(strip.pages)) {
            const QWidget* page = m_surface.MadeWidget(strip.pages, k);
            if (!page || !page->isAncestorOf(focus))
                continue;
            // Which field it is, among those made on the page.
            for (const ControlInfo& info : kControls)
                for (int i : Elements(info.id))
                    if (const PageElement at = PageOfElement(info.id, i); at.pages == strip.pages
                        && at.element == k && m_surface.MadeWidget(info.id, i) == focus)
                        return {strip.strip, info.id, i, true};
            return {strip.strip, Ctl::Count, -1, true};
        }
    }
    return {};
}

void TabKeys::Step(int by)
{
    const Focus focus = Holder();
    if (focus.strip == Ctl::Count)
        return;
    const int n = m_surface.TabCount(focus.strip);
    const int now = m_surface.SelectedTab(focus.strip);
    Select(focus, (now - 1 + by + n) % n + 1);
}

void TabKeys::Select(const Focus& focus, int tab)
{
    m_surface.SelectTab(focus.strip, tab);
    // The tab row keeps the focus, and so does a field out of the strip.
    if (!focus.onPage)
        return;
    const auto [c, i] = Counterpart(focus.ctl, focus.element, focus.strip, tab - 1);
    if (c != Ctl::Count)
        if (QWidget* same = m_surface.Widget(c, i); TakesKeys(same)) {
            same->setFocus(Qt::TabFocusReason);
            return;
        }
    // The new page's first field in the window's focus order, else the strip's tab row.
    QWidget* page = m_surface.Widget(StripOf(focus.strip).pages, tab - 1);
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && TakesKeys(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    m_surface.Widget(focus.strip, -1)->setFocus(Qt::TabFocusReason);
}

}  // namespace valdane::ui::qt
