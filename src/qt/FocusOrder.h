#pragma once

namespace valdane::ui::qt {

class QtSurface;

// The keyboard focus chain: from the character strip through each page's controls in their row
// order (the layout table's), each strip before its pages.
void SetFocusOrder(QtSurface& surface);

}  // namespace valdane::ui::qt
