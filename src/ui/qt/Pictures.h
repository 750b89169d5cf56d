// The window's pictures, drawn in code: nothing to ship, nothing borrowed.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace valdane::ui::qt {

inline constexpr QSize kIconSize{48, 48};
inline constexpr QSize kPortraitSize{48, 48};
inline constexpr QSize kPortalSize{124, 133};
inline constexpr QSize kAboutPictureSize{96, 96};

// The same cartridge-and-clock design as the installed SVG icon.
QPixmap IconPicture(QSize size = kIconSize);
QIcon WindowIcon();
// A face emblem in the character's own colours with the character's initial.
QPixmap Portrait(int slot);
// A small landscape behind a ring, with the portal's digit.
QPixmap PortalPicture(int index);
QPixmap AboutPicture();

}  // namespace valdane::ui::qt
