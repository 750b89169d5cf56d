// The three tab strips: which pages each switches between, where its shown page stands, and what
// its tabs and pages say.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "ui/Controls.h"

namespace valdane::ui {

inline constexpr std::array<std::string_view, 4> kMisc1Tabs = {
    "Techs",
    "Race",
    "Battle HP",
    "Item Editor",
};
inline constexpr std::array<std::string_view, 6> kMisc2Tabs = {
    "Epoch",
    "S. Stuff",
    "Misc. 1",
    "Misc 2.",
    "Portals",
    "Money",
};
// The large title at the top of each page; the character and "Battle HP" pages have none.
inline constexpr std::array<std::string_view, 4> kMisc1Titles = {
    "Techs",
    "Race Log",
    "",
    "Item Editor",
};
inline constexpr std::array<std::string_view, 6> kMisc2Titles = {
    "Epoch",
    "Special Stuff",
    "Misc. 1",
    "Misc. 2",
    "Portals",
    "Money",
};

struct StripInfo
{
    Ctl strip;
    Ctl pages;  // one page per tab: page k belongs to tab k + 1
    int pageLeft;  // twips: where the shown page stands
    std::span<const std::string_view> tabs;
    std::span<const std::string_view> titles;  // empty: no page has a title
    bool tabsBelow;  // the tab row runs along the strip's lower edge
};

inline constexpr StripInfo kStrips[] = {
    {Ctl::tbsOptions, Ctl::picOptions,      240,  kCharacterNames, {},           false},
    {Ctl::tbsMisc1,   Ctl::picOptionsMisc1, 4920, kMisc1Tabs,      kMisc1Titles, true },
    {Ctl::tbsMisc2,   Ctl::picOptionsMisc2, 4920, kMisc2Tabs,      kMisc2Titles, false},
};

// The strip that owns a strip or page control.
constexpr const StripInfo& StripOf(Ctl stripOrPages)
{
    for (const StripInfo& s : kStrips)
        if (s.strip == stripOrPages || s.pages == stripOrPages)
            return s;
    return kStrips[0];
}

constexpr bool StripsFitControls()
{
    for (const StripInfo& s : kStrips)
        if (Info(s.pages).elements != static_cast<int>(s.tabs.size())
            || (!s.titles.empty() && s.titles.size() != s.tabs.size()))
            return false;
    return true;
}
static_assert(StripsFitControls(), "every strip has as many pages as tabs");

// The tab caption of the page a control element stands on, "" on the window itself.
constexpr std::string_view TabOf(Ctl c, int i)
{
    const PageOf where = Info(c).page;
    if (where.strip == Ctl::Count)
        return {};
    return StripOf(where.strip).tabs[static_cast<std::size_t>(PageIndex(c, i))];
}

// What a person calls a control element: its label as the window shows it, without the colon
// (or, for a control without one, its caption or its name in messages), with the character first
// on a character's page: "Chrono Level", "Lucca HP (left box)", "Robo Weapon".
std::string SpokenName(Ctl c, int i);

}  // namespace valdane::ui
