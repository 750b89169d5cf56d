// Where every control of the editor window stands, as data. Positions and sizes are in twips, the
// unit the arrangement was drawn in; the window turns them into pixels with one scale factor, so
// the arrangement keeps its proportions whatever the font needs.
#pragma once

#include <span>
#include <string_view>

#include "ui/Controls.h"
#include "ui/Strips.h"

namespace valdane::ui::qt {

// Twips per device-independent pixel at scale 1.
inline constexpr int kTwipsPerPixel = 15;

struct TwipRect
{
    int x, y, w, h;
    constexpr bool Empty() const { return w == 0 && h == 0; }
};

// "Every element": the per-character controls stand at the same spot on each character page, the
// pages of a strip at the same spot in the window, the portal pictures stacked on each other.
inline constexpr int kEvery = -2;

// One row per control: where it stands on its page (the page is the control table's) and where
// the label that names it stands beside it, on the same page (its text is the control table's
// label). The rows of a page are in the order the keyboard focus goes through them.
struct Placement
{
    Ctl ctl;
    int element;  // kEvery, or one element of an array, or -1 for a single control
    TwipRect rect;
    TwipRect label = {};  // empty: no label of its own
};

enum class LabelStyle {
    Plain,  // beside a field, vertically centred on it
    Title,  // page title at the top edge, centred, large
    Warning,  // small bold serif, word-wrapped
};

// A text of a page that names no control.
struct PageText
{
    PageOf page;
    TwipRect rect;
    std::string_view text;
    LabelStyle style;
};

struct Line
{
    PageOf page;
    TwipRect rect;
};

std::span<const Placement> Placements();
std::span<const PageText> PageTexts();
std::span<const Line> Lines();

// The order the keyboard focus takes through the pages; each page's controls in their row order,
// which is the page's reading order (by columns for a page laid out in columns) everywhere but on
// the character pages, whose order is their own.
struct FocusPage
{
    Ctl pages;
    int page;
    bool byColumns = false;
};
std::span<const FocusPage> FocusPages();

// Whether the keyboard focus stops at a control: not at labels, pictures, pages or strips' pages.
// The scrolling caption is the one label that does: Space pauses it.
constexpr bool TakesFocus(Ctl c)
{
    switch (Info(c).kind) {
    case Kind::Label:
        return c == Ctl::lblScroll;
    case Kind::Picture:
    case Kind::Page:
    case Kind::TabStrip:
        return false;
    default:
        return true;
    }
}

// The page an element of a control stands on: a page array and its element, or Ctl::Count for the
// window itself (the strips and their pages).
struct PageElement
{
    Ctl pages;
    int element;
};
constexpr PageElement PageOfElement(PageOf where, int element)
{
    for (const StripInfo& s : kStrips)
        if (s.strip == where.strip)
            return {s.pages, where.page < 0 ? element : where.page};
    return {Ctl::Count, -1};
}
constexpr PageElement PageOfElement(Ctl c, int i)
{
    return PageOfElement(Info(c).page, i);
}

inline constexpr TwipRect kClientArea{0, 0, 8700, 6150};
// Page titles stand at the top edge of their page, across it.
inline constexpr TwipRect kTitle{0, 0, 3495, 375};
// The black strip along the bottom of the Money page that holds the scrolling caption; it is
// wider than the page, which clips it.
inline constexpr PageOf kScrollStripPage = Misc2(5);
inline constexpr TwipRect kScrollStrip{0, 2280, 5175, 255};
inline constexpr TwipRect kScrollLabel{0, 0, 3840, 255};

}  // namespace valdane::ui::qt
