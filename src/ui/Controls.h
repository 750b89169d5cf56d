#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/Lists.h"

namespace valdane::ui {

// Every named control of the editor window, once. The Qt object names, the command-line tool's keys
// and the dump all come from kControls below, so the names cannot drift apart.
enum class Ctl {
    // character pages, one element per slot
    cboNameFace,
    txtLevel,
    txtHPL,
    txtHPR,
    txtMPL,
    txtMPR,
    txtPower,
    txtStamina,
    txtSpeed,
    txtMagic,
    txtHit,
    txtEvade,
    txtMDef,
    cboHelmet,
    cboArmor,
    cboAcc,
    txtTPN,
    chkExp,
    cmdAR,
    imgChar,
    picOptions,
    cboWeaponChrono,
    cboWeaponMarle,
    cboWeaponLucca,
    cboWeaponRobo,
    cboWeaponFrog,
    cboWeaponAyla,
    cboWeaponMagus,
    // tab strips and their pages
    tbsOptions,
    tbsMisc1,
    tbsMisc2,
    picOptionsMisc1,
    picOptionsMisc2,
    // Techs, Race, Battle HP, Item Editor
    chkTechs,
    chk3DTechs,
    txtScore1,
    txtScore2,
    txtScore3,
    txtBoost,
    txtTimeBoost,
    txtCHP1,
    txtCHP2,
    txtCHP3,
    txtEHP1,
    txtEHP2,
    txtEHP3,
    txtEHP4,
    txtEHP5,
    txtEHP6,
    txtEHP7,
    chkItemArmor,
    chkItemWeapon,
    chkItemHelmet,
    chkItemAcc,
    chkItemGood,
    cmdOnOff,
    // Epoch, S. Stuff, Misc. 1, Misc 2., Portals, Money
    txtEpoch,
    cmdEpoch,
    cboStuff,
    lblEditor,
    txtCats,
    chkPoyozos,
    cmdClones,
    chkClones,
    cmdPoyozos,
    cboLuccaMom,
    cboDesert,
    cboDolls,
    cboPyr1,
    cboMoon,
    imgPortal,
    lstPortal,
    txtMoney,
    chkMoney,
    txtSilver,
    lblScroll,
    Count
};

enum class Kind {
    Text,  // typed by the user
    ReadOnly,  // text the user cannot type into
    List,  // drop-down list or list box: the value is the list index
    Check,  // 0 or 1
    Switch,  // button whose caption is its state
    Button,  // push button
    Label,  // caption set by the program
    Page,  // tab page (x position and enabled state)
    Picture,  // picture (x position)
    TabStrip,  // tab strip (1-based selected tab)
};

using Entries = std::span<const std::string_view>;

inline constexpr std::array<std::string_view, 2> kArStates = {"Disabled", "Enabled"};
inline constexpr std::array<std::string_view, 2> kOnOffStates = {"OFF", "ON"};

struct ControlInfo
{
    Ctl id;
    std::string_view name;
    Kind kind;
    int elements;  // 0: a single control; otherwise the size of the control array
    int firstElement;  // number of the first element (the description label is lblEditor[140])
    int typingLimit;  // characters a user may type; 0 for no limit. Never cuts text set by code.
    Entries entries;  // list entries, or the two captions of a switch
    std::string_view tab;  // the tab the control sits on; empty on the character pages
    std::string_view label;  // the label beside the field, for messages
    bool saved;  // a load sets it or a save reads it: part of the dump
};

// clang-format off
inline constexpr ControlInfo kControls[] = {
    {Ctl::cboNameFace,     "cboNameFace",     Kind::List,     7, 0, 0, kCharacterNames,    {}, "Name & Face:", true},
    {Ctl::txtLevel,        "txtLevel",        Kind::Text,     7, 0, 2, {},                 {}, "Level:", true},
    {Ctl::txtHPL,          "txtHPL",          Kind::Text,     7, 0, 3, {},                 {}, "HP: (left box)", true},
    {Ctl::txtHPR,          "txtHPR",          Kind::Text,     7, 0, 3, {},                 {}, "HP: (right box)", true},
    {Ctl::txtMPL,          "txtMPL",          Kind::Text,     7, 0, 2, {},                 {}, "MP: (left box)", true},
    {Ctl::txtMPR,          "txtMPR",          Kind::Text,     7, 0, 2, {},                 {}, "MP: (right box)", true},
    {Ctl::txtPower,        "txtPower",        Kind::Text,     7, 0, 0, {},                 {}, "Power:", true},
    {Ctl::txtStamina,      "txtStamina",      Kind::Text,     7, 0, 0, {},                 {}, "Stamina:", true},
    {Ctl::txtSpeed,        "txtSpeed",        Kind::Text,     7, 0, 0, {},                 {}, "Speed:", true},
    {Ctl::txtMagic,        "txtMagic",        Kind::Text,     7, 0, 0, {},                 {}, "Magic:", true},
    {Ctl::txtHit,          "txtHit",          Kind::Text,     7, 0, 0, {},                 {}, "Hit:", true},
    {Ctl::txtEvade,        "txtEvade",        Kind::Text,     7, 0, 0, {},                 {}, "Evade:", true},
    {Ctl::txtMDef,         "txtMDef",         Kind::Text,     7, 0, 0, {},                 {}, "M. Def.:", true},
    {Ctl::cboHelmet,       "cboHelmet",       Kind::List,     7, 0, 0, kHelmetNames,       {}, "Helmet:", true},
    {Ctl::cboArmor,        "cboArmor",        Kind::List,     7, 0, 0, kArmorNames,        {}, "Armor:", true},
    {Ctl::cboAcc,          "cboAcc",          Kind::List,     7, 0, 0, kAccessoryNames,    {}, "Access.:", true},
    {Ctl::txtTPN,          "txtTPN",          Kind::Text,     7, 0, 3, {},                 {}, "Tech Points Needed:", true},
    {Ctl::chkExp,          "chkExp",          Kind::Check,    7, 0, 0, {},                 {}, "Max Experience Ponits", true},
    {Ctl::cmdAR,           "cmdAR",           Kind::Switch,   7, 0, 0, kArStates,          {}, "Auto Revive:", true},
    {Ctl::imgChar,         "imgChar",         Kind::Picture,  7, 0, 0, {},                 {}, {}, false},
    {Ctl::picOptions,      "picOptions",      Kind::Page,     7, 0, 0, {},                 {}, {}, false},
    {Ctl::cboWeaponChrono, "cboWeaponChrono", Kind::List,     0, 0, 0, kWeaponNamesChrono, "Chrono", "Weapon:", true},
    {Ctl::cboWeaponMarle,  "cboWeaponMarle",  Kind::List,     0, 0, 0, kWeaponNamesMarle,  "Marle", "Weapon:", true},
    {Ctl::cboWeaponLucca,  "cboWeaponLucca",  Kind::List,     0, 0, 0, kWeaponNamesLucca,  "Lucca", "Weapon:", true},
    {Ctl::cboWeaponRobo,   "cboWeaponRobo",   Kind::List,     0, 0, 0, kWeaponNamesRobo,   "Robo", "Weapon:", true},
    {Ctl::cboWeaponFrog,   "cboWeaponFrog",   Kind::List,     0, 0, 0, kWeaponNamesFrog,   "Frog", "Weapon:", true},
    {Ctl::cboWeaponAyla,   "cboWeaponAyla",   Kind::List,     0, 0, 0, kWeaponNamesAyla,   "Ayla", "Weapon:", true},
    {Ctl::cboWeaponMagus,  "cboWeaponMagus",  Kind::List,     0, 0, 0, kWeaponNamesMagus,  "Magus", "Weapon:", true},
    {Ctl::tbsOptions,      "tbsOptions",      Kind::TabStrip, 0, 0, 0, {},                 {}, {}, false},
    {Ctl::tbsMisc1,        "tbsMisc1",        Kind::TabStrip, 0, 0, 0, {},                 {}, {}, false},
    {Ctl::tbsMisc2,        "tbsMisc2",        Kind::TabStrip, 0, 0, 0, {},                 {}, {}, false},
    {Ctl::picOptionsMisc1, "picOptionsMisc1", Kind::Page,     4, 0, 0, {},                 {}, {}, false},
    {Ctl::picOptionsMisc2, "picOptionsMisc2", Kind::Page,     6, 0, 0, {},                 {}, {}, false},
    {Ctl::chkTechs,        "chkTechs",        Kind::Check,    7, 0, 0, {},                 "Techs", "All Techs", true},
    {Ctl::chk3DTechs,      "chk3DTechs",      Kind::Check,    0, 0, 0, {},                 "Techs", "Have 3x Techs", true},
    {Ctl::txtScore1,       "txtScore1",       Kind::Text,     0, 0, 0, {},                 "Race", "Score 1:", true},
    {Ctl::txtScore2,       "txtScore2",       Kind::Text,     0, 0, 0, {},                 "Race", "Score 2:", true},
    {Ctl::txtScore3,       "txtScore3",       Kind::Text,     0, 0, 0, {},                 "Race", "Score 3:", true},
    {Ctl::txtBoost,        "txtBoost",        Kind::Text,     0, 0, 2, {},                 "Race", "# Speed Boosts:", true},
    {Ctl::txtTimeBoost,    "txtTimeBoost",    Kind::Text,     0, 0, 2, {},                 "Race", "Time Boost:", true},
    {Ctl::txtCHP1,         "txtCHP1",         Kind::Text,     0, 0, 3, {},                 "Battle HP", "Chr #1:", true},
    {Ctl::txtCHP2,         "txtCHP2",         Kind::Text,     0, 0, 3, {},                 "Battle HP", "Chr #2:", true},
    {Ctl::txtCHP3,         "txtCHP3",         Kind::Text,     0, 0, 3, {},                 "Battle HP", "Chr #3:", true},
    {Ctl::txtEHP1,         "txtEHP1",         Kind::Text,     0, 0, 3, {},                 "Battle HP", "Enemy: (1st)", true},
    {Ctl::txtEHP2,         "txtEHP2",         Kind::Text,     0, 0, 3, {},                 "Battle HP", "Enemy: (2nd)", true},
    {Ctl::txtEHP3,         "txtEHP3",         Kind::Text,     0, 0, 3, {},                 "Battle HP", "Enemy: (3rd)", true},
    {Ctl::txtEHP4,         "txtEHP4",         Kind::Text,     0, 0, 3, {},                 "Battle HP", "Enemy: (4th)", true},
    {Ctl::txtEHP5,         "txtEHP5",         Kind::Text,     0, 0, 3, {},                 "Battle HP", "Enemy: (5th)", true},
    {Ctl::txtEHP6,         "txtEHP6",         Kind::Text,     0, 0, 3, {},                 "Battle HP", "Enemy: (6th)", true},
    {Ctl::txtEHP7,         "txtEHP7",         Kind::Text,     0, 0, 3, {},                 "Battle HP", "Enemy: (7th)", true},
    {Ctl::chkItemArmor,    "chkItemArmor",    Kind::Check,    0, 0, 0, {},                 "Item Editor", "99/All Armors", true},
    {Ctl::chkItemWeapon,   "chkItemWeapon",   Kind::Check,    0, 0, 0, {},                 "Item Editor", "99/All Weapons", true},
    {Ctl::chkItemHelmet,   "chkItemHelmet",   Kind::Check,    0, 0, 0, {},                 "Item Editor", "99/All Helmets", true},
    {Ctl::chkItemAcc,      "chkItemAcc",      Kind::Check,    0, 0, 0, {},                 "Item Editor", "99/All Accessories", true},
    {Ctl::chkItemGood,     "chkItemGood",     Kind::Check,    0, 0, 0, {},                 "Item Editor", "99/All Goodies", true},
    {Ctl::cmdOnOff,        "cmdOnOff",        Kind::Switch,   0, 0, 0, kOnOffStates,       "Item Editor", "blank the item list", true},
    {Ctl::txtEpoch,        "txtEpoch",        Kind::ReadOnly, 0, 0, 0, {},                 "Epoch", {}, false},
    {Ctl::cmdEpoch,        "cmdEpoch",        Kind::Switch,   0, 0, 0, kOnOffStates,       "Epoch", "Epoch", true},
    {Ctl::cboStuff,        "cboStuff",        Kind::List,     0, 0, 0, kStuffNames,        "S. Stuff", "Special Stuff", true},
    {Ctl::lblEditor,       "lblEditor",       Kind::Label,    1, 140, 0, {},               "S. Stuff", {}, true},
    {Ctl::txtCats,         "txtCats",         Kind::Text,     0, 0, 3, {},                 "Misc. 1", "# of Cats:", true},
    {Ctl::chkPoyozos,      "chkPoyozos",      Kind::Check,    0, 0, 0, {},                 "Misc. 1", "Have All Poyozos", true},
    {Ctl::cmdClones,       "cmdClones",       Kind::Button,   0, 0, 0, {},                 "Misc. 1", {}, false},
    {Ctl::chkClones,       "chkClones",       Kind::Check,    0, 0, 0, {},                 "Misc. 1", "Have All Clones", true},
    {Ctl::cmdPoyozos,      "cmdPoyozos",      Kind::Button,   0, 0, 0, {},                 "Misc. 1", {}, false},
    {Ctl::cboLuccaMom,     "cboLuccaMom",     Kind::List,     0, 0, 0, kLuccaMomNames,     "Misc. 1", "Lucca´s Mother:", true},
    {Ctl::cboDesert,       "cboDesert",       Kind::List,     0, 0, 0, kDesertNames,       "Misc 2.", "Desert Hole:", true},
    {Ctl::cboDolls,        "cboDolls",        Kind::List,     0, 0, 0, kDollsNames,        "Misc 2.", "Factory Dolls:", true},
    {Ctl::cboPyr1,         "cboPyr1",         Kind::List,     0, 0, 0, kPyramidNames,      "Misc 2.", "Pyramid Open:", true},
    {Ctl::cboMoon,         "cboMoon",         Kind::List,     0, 0, 0, kMoonNames,         "Misc 2.", "Moon Stone Guy:", true},
    {Ctl::imgPortal,       "imgPortal",       Kind::Picture,  8, 0, 0, {},                 "Portals", {}, false},
    {Ctl::lstPortal,       "lstPortal",       Kind::List,     0, 0, 0, kPortalNames,       "Portals", "Portal", true},
    {Ctl::txtMoney,        "txtMoney",        Kind::ReadOnly, 0, 0, 0, {},                 "Money", "Gold Pieces:", true},
    {Ctl::chkMoney,        "chkMoney",        Kind::Check,    0, 0, 0, {},                 "Money", "Gold Pieces:", true},
    {Ctl::txtSilver,       "txtSilver",       Kind::Text,     0, 0, 0, {},                 "Money", "Silver Points:", true},
    {Ctl::lblScroll,       "lblScroll",       Kind::Label,    0, 0, 0, {},                 "Money", {}, false},
};
// clang-format on

inline constexpr int kControlCount = static_cast<int>(Ctl::Count);

constexpr bool TableFollowsEnum()
{
    if (std::size(kControls) != static_cast<std::size_t>(kControlCount))
        return false;
    for (int i = 0; i < kControlCount; ++i)
        if (kControls[i].id != static_cast<Ctl>(i))
            return false;
    return true;
}
static_assert(TableFollowsEnum(), "kControls must list every Ctl once, in enum order");

constexpr const ControlInfo& Info(Ctl c)
{
    return kControls[static_cast<int>(c)];
}

constexpr bool IsArray(Ctl c)
{
    return Info(c).elements > 0;
}

// Element numbers that exist for a control: a single control has only -1.
constexpr bool ValidElement(Ctl c, int i)
{
    const ControlInfo& info = Info(c);
    if (info.elements == 0)
        return i == -1;
    return i >= info.firstElement && i < info.firstElement + info.elements;
}

// "txtHPL[2]", "cboStuff": the name a control element carries in the window and on the command
// line.
std::string ElementName(Ctl c, int i);
std::optional<Ctl> FindControl(std::string_view name);

// What a control shows when the window opens: texts are empty but for the Epoch help, buttons and
// check boxes carry their captions, switches their "off" state.
std::string_view InitialText(Ctl c);
std::string_view InitialCaption(Ctl c, int i);

// The weapon list of a character slot.
inline constexpr std::array<Ctl, 7> kWeaponLists
    = {Ctl::cboWeaponChrono, Ctl::cboWeaponMarle, Ctl::cboWeaponLucca, Ctl::cboWeaponRobo,
        Ctl::cboWeaponFrog, Ctl::cboWeaponAyla, Ctl::cboWeaponMagus};

}  // namespace valdane::ui
