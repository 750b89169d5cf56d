#pragma once

namespace valdane::ui::qt {

class QtSurface;

// The keyboard focus chain: from the character strip through each page's controls in their row
// order (the layout table's), each strip before its pages. Controls on pages not made yet are left
// out; set it again once one is made.
void SetFocusOrder(QtSurface& surface);

}  // namespace valdane::ui::qt
