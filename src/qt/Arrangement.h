// The geometry of the window: every widget with the twip rectangle it was drawn at, one scale
// factor that makes every caption fit, and the pixels that follow from it.
#pragma once

#include <vector>

#include <QRect>
#include <QSize>

#include "qt/Layout.h"

class QListWidget;
class QWidget;

namespace valdane::ui::qt {

class QtSurface;
class TabPane;
class TabStrip;

class Arrangement
{
public:
    // `needed`: the pixels the widget's text needs; empty when it may shrink freely.
    void Keep(QWidget* widget, const TwipRect& rect, QSize needed = {});
    void KeepStrip(TabStrip* bar, TabPane* pane, const TwipRect& rect, const TwipRect& pages);
    // The pixels the text of a widget not made yet needs at `rect`, for the scale only.
    void Need(const TwipRect& rect, QSize needed);

    // Pixels per twip times 15: the smallest factor at which every caption fits in the default
    // font (never below 1), in steps of 1/20 so that small differences between fonts give the
    // same window.
    double FitScale() const;
    // Sizes and places everything kept at the surface's scale.
    void Place(const QtSurface& surface, QWidget* client) const;
    // Sizes and places one widget made later, on a page of the client.
    static void PlaceOne(
        const QtSurface& surface, const QWidget* client, QWidget* widget, const TwipRect& rect);

private:
    struct Sized
    {
        QWidget* widget;
        TwipRect rect;
        QSize needed;
    };
    struct Strip
    {
        TabStrip* bar;
        TabPane* pane;
        TwipRect rect;
        TwipRect pages;  // where its pages stand: the tab row lies between their edge and its own
    };

    std::vector<Sized> m_sized;
    std::vector<Strip> m_strips;
};

QRect PixelRect(const QtSurface& surface, const TwipRect& rect);

// Every page stands at its strip's page position with page 0 on top, and the portal pictures lie
// on each other with picture 0 on top. What lies underneath is hidden until a tab click or a
// portal pick moves it.
void StackPagesAtStartUp(QtSurface& surface);
void StackPortals(QtSurface& surface);
// All eight portal entries in view at once.
void SizePortalRows(QListWidget* portals);

}  // namespace valdane::ui::qt
