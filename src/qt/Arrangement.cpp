/*
 * Gathers each widget with the twip rectangle it was drawn at and the pixels its text needs, then
 * computes one scale factor that fits them all. Place then sets every kept widget's pixel geometry
 * through the QtSurface's twip-to-pixel conversion, splitting each tab strip between its tab row
 * and its pane. Widgets made later are sized one at a time with PlaceOne. The stacking helpers
 * raise element 0 of each stacked control to the top and pass the others to Cover.
 */
#include "qt/Arrangement.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QListWidget>

#include "qt/QtSurface.h"
#include "qt/TabStrip.h"

namespace valdane::ui::qt {

void Arrangement::Keep(QWidget* widget, const TwipRect& rect, QSize needed)
{
    m_sized.push_back({widget, rect, needed});
}

// Adds an entry with no widget: it raises the scale, and Place skips it.
void Arrangement::Need(const TwipRect& rect, QSize needed)
{
    m_sized.push_back({nullptr, rect, needed});
}

void Arrangement::KeepStrip(
    TabStrip* bar, TabPane* pane, const TwipRect& rect, const TwipRect& pages)
{
    m_strips.push_back({bar, pane, rect, pages});
}

double Arrangement::FitScale() const
{
    // The ratio pixels-needed to pixels-available is taken for each width and height, and the
    // largest, never below 1, wins.
    double scale = 1.0;
    auto need = [&scale](int pixels, int twips) {
        // A default QSize is -1 by -1, so widgets kept without a need never raise the scale.
        if (pixels > 0 && twips > 0)
            scale = std::max(scale, pixels * double(kTwipsPerPixel) / twips);
    };
    for (const Sized& s : m_sized) {
        need(s.needed.width(), s.rect.w);
        need(s.needed.height(), s.rect.h);
    }
    for (const Strip& strip : m_strips) {
        need(strip.bar->sizeHint().width(), strip.rect.w);
        // The tab row's height is the gap between the pages and the strip's edge. For a south
        // strip that is below the pages, otherwise above them.
        const int row = strip.bar->shape() == QTabBar::RoundedSouth
            ? strip.rect.y + strip.rect.h - (strip.pages.y + strip.pages.h)
            : strip.pages.y - strip.rect.y;
        need(strip.bar->sizeHint().height(), row);
    }
    // Rounds up to the next 1/20: 1.23 becomes ceil(24.6)/20 = 1.25. The small subtraction keeps a
    // value that is already 1.25, such as 25.0000000001, from going up to 1.30.
    return std::ceil(scale * 20.0 - 1e-9) / 20.0;
}

QRect PixelRect(const QtSurface& surface, const TwipRect& r)
{
    // Both edges are converted and the size is their difference, so rectangles that share an edge
    // in twips share it in pixels too.
    const int x = surface.ToPixels(r.x), y = surface.ToPixels(r.y);
    return {x, y, surface.ToPixels(r.x + r.w) - x, surface.ToPixels(r.y + r.h) - y};
}

void Arrangement::Place(const QtSurface& surface, QWidget* client) const
{
    client->setFixedSize(PixelRect(surface, kClientArea).size());
    for (const Sized& s : m_sized)
        if (s.widget)
            PlaceOne(surface, client, s.widget, s.rect);
    for (const Strip& strip : m_strips) {
        const QRect all = PixelRect(surface, strip.rect);
        const int row = strip.bar->sizeHint().height();
        // A south strip has its pane on top and the bar in the last row pixels. all.bottom() + 1
        // is y plus height.
        if (strip.bar->shape() == QTabBar::RoundedSouth) {
            strip.pane->setGeometry(all.x(), all.y(), all.width(), all.height() - row);
            strip.bar->setGeometry(all.x(), all.bottom() + 1 - row, all.width(), row);
        } else {
            strip.bar->setGeometry(all.x(), all.y(), all.width(), row);
            strip.pane->setGeometry(all.x(), all.y() + row, all.width(), all.height() - row);
        }
    }
    // The caption fills its strip when it is first shown; its text takes its own font's width.
}

void Arrangement::PlaceOne(
    const QtSurface& surface, const QWidget* client, QWidget* widget, const TwipRect& twips)
{
    QRect rect = PixelRect(surface, twips);
    // A page's controls round their edges from the page's own corner, so the page takes the size
    // its twips give from there; rounding from its place in the window could leave it a pixel
    // short of a control that spans it.
    if (widget->parentWidget() == client)
        rect.setSize(PixelRect(surface, {0, 0, twips.w, twips.h}).size());
    widget->setGeometry(rect);
    // A word-wrapped label keeps at least the height it was placed at.
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap())
        label->setMinimumHeight(label->height());
}

void SizePortalRows(QListWidget* portals)
{
    // The inner height is split evenly over the entries: a height of 164 with a frame of 2 gives
    // 160 / 8 = 20 pixels a row.
    const int rowHeight = (portals->height() - 2 * portals->frameWidth()) / portals->count();
    for (int k = 0; k < portals->count(); ++k) {
        portals->item(k)->setSizeHint(QSize(0, rowHeight));
        portals->item(k)->setTextAlignment(Qt::AlignCenter);
    }
}

namespace {

void Stack(QtSurface& surface, Ctl stacked)
{
    // Raising from the last element to the first leaves element 0 on top. Elements 1 onward are
    // then passed to Cover.
    for (int k = Info(stacked).elements - 1; k >= 0; --k)
        surface.Widget(stacked, k)->raise();
    for (int k = 1; k < Info(stacked).elements; ++k)
        surface.Cover(stacked, k);
}

}  // namespace

void StackPagesAtStartUp(QtSurface& surface)
{
    for (const StripInfo& strip : kStrips)
        Stack(surface, strip.pages);
}

void StackPortals(QtSurface& surface)
{
    Stack(surface, Ctl::imgPortal);
}

}  // namespace valdane::ui::qt
