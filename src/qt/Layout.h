// Where every control of the editor window stands, as data. Positions and sizes are in twips, the
// unit the arrangement was drawn in; the window turns them into pixels with one scale factor, so
// the arrangement keeps its proportions whatever the font needs.
#pragma once

#include <span>
#include <string_view>

#include "ui/Controls.h"

namespace valdane::ui::qt {

// Twips per device-independent pixel at scale 1.
inline constexpr int kTwipsPerPixel = 15;

struct TwipRect
{
    int x, y, w, h;
};

// "Every element": the per-character controls stand at the same spot on each character page, the
// pages of a strip at the same spot in the window, the portal pictures stacked on each other.
inline constexpr int kEvery = -2;

struct Placement
{
    Ctl ctl;
    int element;  // kEvery, or one element of an array, or -1 for a single control
    TwipRect rect;
};

// A container: a page element, or the window's client area (page == Ctl::Count).
struct Spot
{
    Ctl page;
    int element;  // kEvery: the same on every page of the array
};
inline constexpr Spot kWindowSpot{Ctl::Count, -1};

enum class LabelStyle {
    Plain,  // beside a field, vertically centred on it
    Title,  // page title at the top edge, centred, large
    Warning,  // small bold serif, word-wrapped
};

struct StaticLabel
{
    Spot spot;
    TwipRect rect;
    std::string_view text;
    LabelStyle style;
};

struct Line
{
    Spot spot;
    TwipRect rect;
};

std::span<const Placement> Placements();
std::span<const StaticLabel> StaticLabels();
std::span<const Line> Lines();

// The page a control element sits on, or kWindowSpot for the strips and pages themselves.
Spot SpotOf(Ctl c, int i);

inline constexpr TwipRect kClientArea{0, 0, 8700, 6150};
// The black strip along the bottom of the Money page that holds the scrolling caption; it is
// wider than the page, which clips it.
inline constexpr Spot kScrollStripSpot{Ctl::picOptionsMisc2, 5};
inline constexpr TwipRect kScrollStrip{0, 2280, 5175, 255};
inline constexpr TwipRect kScrollLabel{0, 0, 3840, 255};

}  // namespace valdane::ui::qt
