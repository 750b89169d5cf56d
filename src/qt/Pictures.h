// The window's pictures, drawn in code: nothing to ship, nothing borrowed.
#pragma once

#include <functional>

#include <QIcon>
#include <QLabel>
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

// A picture drawn the first time it is shown: most of them stand on pages not yet opened, and
// drawing them all would only make the window come up later.
class LazyPicture : public QLabel
{
public:
    LazyPicture(std::function<QPixmap()> draw, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<QPixmap()> m_draw;
};

}  // namespace valdane::ui::qt
