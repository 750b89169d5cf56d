#pragma once

namespace valdane::ui::qt {

// What assistive technology reads of the editor's own controls, where Qt's reading falls short: a
// drop-down list is named by its label, not by the entry it shows, and a text box tells that the
// save would refuse what it holds. Called once, before the first window; calling it again does
// nothing.
void InstallAccessibility();

}  // namespace valdane::ui::qt
