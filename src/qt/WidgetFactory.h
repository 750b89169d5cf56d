#pragma once

#include <functional>
#include <memory>

#include "ui/Controls.h"

class QWidget;

namespace valdane::ui::qt {

class QtSurface;

// Makes every widget of the window from the control table and the layout tables: the strips and
// their pages, each control element (registered on the surface under its name), the labels that
// name them, the page titles and rules, each placed at the surface's scale.
//
// The strips, their pages and what stands on the pages in view are made at the start. What stands
// on a page out of view is made the first time anything needs one of its widgets (the page coming
// into view, a value put into or read from one of its controls): a window is up sooner when the
// few hundred widgets no one has looked at yet are not made first. Every widget gets the name,
// place and stacking it would have had if all were made at once, and the scale counts the
// captions of every page.
class WidgetFactory
{
public:
    // Runs for each control element's widget once it is made, registered and placed.
    using MadeHook = std::function<void(Ctl c, int i, QWidget* widget)>;

    WidgetFactory(QtSurface& surface, QWidget* client, MadeHook made);
    ~WidgetFactory();
    WidgetFactory(const WidgetFactory&) = delete;
    WidgetFactory& operator=(const WidgetFactory&) = delete;

    // Sets the surface's scale, makes and places what is in view, and leaves the rest to be made
    // when the surface first needs it.
    void MakeStartUp();

private:
    class Pages;
    std::unique_ptr<Pages> m_pages;
};

}  // namespace valdane::ui::qt
