// Fixed texts the windows show; spelling, ´ (U+00B4) and trailing blanks are the game
// community's own and must not be corrected.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "storage/StateKinds.h"
#include "ui/Lists.h"
#include "valdane/Version.h"

namespace valdane::ui {

// "Valdane Save State Editor v1.01": the name and the display version set in CMake.
inline constexpr std::string_view kWindowCaption = VALDANE_WINDOW_CAPTION;

// Identity notices, one per character slot 0..6; the loader shows them titled kNoticeTitle.
inline constexpr std::string_view kNoticeTitle = "Notice";
inline constexpr std::array<std::string_view, kCharacterNames.size()> kIdentityNotices = {
    "This editor has detected that Chrono´s Name & Face\r\n"
    "has been changed. You cannot edit Chrono´s Stats\r\n"
    "unless you change him back to normal again.",

    "This editor has detected that Marle´s Name & Face\r\n"
    "has been changed. You cannot edit Marles´s Stats\r\n"
    "unless you change her back to normal again.",

    "This editor has detected that Lucca´s Name & Face\r\n"
    "has been changed. You cannot edit Lucca´s Stats\r\n"
    "unless you change her back to normal again.",

    "This editor has detected that Robo´s Name & Face\r\n"
    "has been changed. You cannot edit Robo´s Stats\r\n"
    "unless you change him(?) back to normal again.",

    "This editor has detected that Frog´s Name & Face\r\n"
    "has been changed. You cannot edit Frog´s Stats\r\n"
    "unless you change him back to normal again.",

    "This editor has detected that Ayla´s Name & Face\r\n"
    "has been changed. You cannot edit Ayla´s Stats\r\n"
    "unless you change her back to normal again.",

    "This editor has detected that Magus´ Name & Face\r\n"
    "has been changed. You cannot edit Magus´ Stats\r\n"
    "unless you change him back to normal again.",
};

// Description under the pendant list, by its list index ("Pendantd" and the final blank are kept).
inline constexpr std::array<std::string_view, 6> kStuffDescriptions = {
    "Special Stuff Inactive",
    "Now you may not have the Pendant",
    "This is the Normal Pendant that can be powered by the Mammond Machine",
    "Now you should be able to open /charge all of the black boxes. Less words: No more / A "
    "mysterious power seals this door/box.",
    "You have the Pendantd and CAN access the wings of time from the end of time.",
    "You have the Pendant, can access wings of time and also have access to the Black Omen. ",
};

// Where each party member can be found; both location buttons show it. The runs of blanks and
// dashes line the entries up in the message box's font.
inline constexpr std::string_view kLocationMessage
    = "Chrono: Chrono´s House at Chrono´s House-->1000AD\r\n\r\n"
      "Marle:    Marle´s Room at Guardia Castle-------->1000AD\r\n\r\n"
      "Lucca:  Lucca´s Room at Lucca´s House------>1000AD\r\n\r\n"
      "Frog:     Frog´s Room at Cursed Forest----------->600AD\r\n\r\n"
      "Ayla:     Chef´s Hut (Near Party Site)--------------->65000000BC\r\n\r\n"
      "Robo:   Proto Dome (Near Right of Race T)-->2300AD\r\n\r\n"
      "Magus: North Cape (Above Commons)---------->12000BC\r\n";
inline constexpr std::string_view kClonesLocationTitle = "Clones [Location]";
inline constexpr std::string_view kPoyozosLocationTitle = "Poyozos [Location]";

// Read-only help beside the Epoch switch; every line, the last included, ends in CR LF.
inline constexpr std::string_view kEpochHelpText = "Getting the Epoch is quite \r\n"
                                                   "simple (if you are using this \r\n"
                                                   "editor).Just go to any Visual \r\n"
                                                   "MAP area, except the map\r\n"
                                                   "limits, and activate the switch \r\n"
                                                   "near this box. Then enter/exit \r\n"
                                                   "an area to refresh the map. If \r\n"
                                                   "you don´t want Epoch anymore, \r\n"
                                                   "turn OFF the switch.\r\n";

inline constexpr std::string_view kItemEditorWarning
    = "If the button below is on, your item list will be blanked.";

// Open-dialog filter in description|pattern| form; the closing bar is part of it.
inline constexpr std::string_view kFileFilter = storage::kZsnesFilter;
inline constexpr std::string_view kAllFilesFilter = "All files (*)|*|";
// The entry that shows every kind of state at once, after the kinds' own entries.
inline constexpr std::string_view kAllStatesLabel = "All save states";

// Every entry of the open dialog: one per front end's file names, in the order of the kinds of
// state (storage::kStateFilters, so kFileFilter first), then every file. A kind's own entry is
// storage::Info(kind).filter.
inline std::string OpenDialogFilter()
{
    std::string filter;
    std::string every;  // the patterns of every kind, each once
    for (std::string_view entry : storage::kStateFilters) {
        filter += entry;
        std::string_view patterns = entry.substr(entry.find('|') + 1);
        patterns = patterns.substr(0, patterns.find('|'));
        while (!patterns.empty()) {
            const std::string_view one = patterns.substr(0, patterns.find(';'));
            const std::string listed = ";" + every + ";";
            if (listed.find(";" + std::string(one) + ";") == std::string::npos)
                every += (every.empty() ? "" : ";") + std::string(one);
            patterns.remove_prefix(std::min(patterns.size(), one.size() + 1));
        }
    }
    return filter + std::string(kAllStatesLabel) + "|" + every + "|" + std::string(kAllFilesFilter);
}

inline constexpr std::string_view kAboutCaption = "About " VALDANE_APP_NAME;
inline constexpr std::string_view kAboutLabel = "Valdane Save State Ed.";

// Switch buttons: the caption is the state, and the save compares it exactly.
inline constexpr std::string_view kDisabled = "Disabled";
inline constexpr std::string_view kEnabled = "Enabled";
inline constexpr std::string_view kOff = "OFF";
inline constexpr std::string_view kOn = "ON";

// What the money box shows while the money grant is ticked.
inline constexpr std::string_view kMoneyMirror = "99999999";

}  // namespace valdane::ui
