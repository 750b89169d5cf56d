#include "qt/FocusOrder.h"

#include <vector>

#include <QWidget>

#include "qt/Layout.h"
#include "qt/QtSurface.h"

namespace valdane::ui::qt {

void SetFocusOrder(QtSurface& surface)
{
    std::vector<QWidget*> order;
    Ctl strip = Ctl::Count;
    for (const FocusPage& f : FocusPages()) {
        if (const Ctl owner = StripOf(f.pages).strip; owner != strip) {
            strip = owner;
            order.push_back(surface.MadeWidget(strip, -1));
        }
        for (const Placement& p : Placements()) {
            if (!TakesFocus(p.ctl))
                continue;
            // A row of every character page stands on this one as its element f.page.
            const int i = p.element == kEvery ? f.page : p.element;
            const PageElement at = PageOfElement(p.ctl, i);
            // A page not made yet joins the chain when it is made.
            if (at.pages == f.pages && at.element == f.page)
                if (QWidget* widget = surface.MadeWidget(p.ctl, i))
                    order.push_back(widget);
        }
    }
    for (std::size_t k = 1; k < order.size(); ++k)
        QWidget::setTabOrder(order[k - 1], order[k]);
}

}  // namespace valdane::ui::qt
