#pragma once

class QWidget;

namespace valdane::ui::qt {

class Arrangement;
class QtSurface;

// Makes every widget of the window from the control table and the layout tables: the strips and
// their pages, each control element (registered on the surface under its name), the labels that
// name them, the page titles and rules. Each widget goes to the arrangement with its rectangle.
void BuildWidgets(QtSurface& surface, QWidget* client, Arrangement& arrangement);

}  // namespace valdane::ui::qt
