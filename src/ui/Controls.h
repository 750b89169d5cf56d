#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/Lists.h"
#include "ui/Texts.h"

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

using Texts = std::span<const std::string_view>;

inline constexpr std::array<std::string_view, 2> kArStates = {kDisabled, kEnabled};
inline constexpr std::array<std::string_view, 2> kOnOffStates = {kOff, kOn};

// The page a control stands on: a tab of one of the strips. On the character pages a control array
// has its element i on character i's page.
struct PageOf
{
    Ctl strip;
    int page;  // 0-based; -1: the element's own character page
};
inline constexpr PageOf kOwnCharacterPage{Ctl::tbsOptions, -1};
inline constexpr PageOf kOnWindow{Ctl::Count, -1};  // the strips and the pages themselves
constexpr PageOf CharacterPage(int slot)
{
    return {Ctl::tbsOptions, slot};
}
constexpr PageOf Misc1(int page)
{
    return {Ctl::tbsMisc1, page};
}
constexpr PageOf Misc2(int page)
{
    return {Ctl::tbsMisc2, page};
}

struct ControlInfo
{
    Ctl id;
    std::string_view name;
    Kind kind;
    int elements;  // 0: a single control; otherwise the size of the control array
    int firstElement;  // number of the first element (the description label is lblEditor[140])
    int typingLimit;  // characters a user may type; 0 for no limit. Never cuts text set by code.
    PageOf page;
    // What the control is called: the label beside it as the window shows it, or, for a control
    // without one, its name in messages and for assistive technology.
    std::string_view label;
    std::string_view note;  // tells apart controls that share a label ("left box")
    Texts entries;  // list entries, a switch's two captions, or a caption per element
    std::string_view text;  // shown from the start: a check box's or button's caption, help text
    bool saved;  // a load sets it or a save reads it: part of the dump
    // A box that, ticked, makes every save write more than the window shows: what the status bar
    // calls it. Empty for every other control.
    std::string_view grant = {};
};

inline constexpr int kDescriptionLabel = 140;  // lblEditor element under the pendant list
inline constexpr int kPerCharacter = static_cast<int>(kCharacterNames.size());
inline constexpr int kPortals = static_cast<int>(kPortalNames.size());

// Captions of the tech grant boxes, one per character.
inline constexpr std::array<std::string_view, kPerCharacter> kTechsCaptions = {
    "Chrono All Techs",
    "Marle All Techs",
    "Lucca All Techs",
    "Robo All Techs",
    "Frog All Techs",
    "Ayla All Techs",
    "Magus All Techs",
};

// clang-format off
inline constexpr ControlInfo kControls[] = {
    {Ctl::cboNameFace,     "cboNameFace",     Kind::List,     kPerCharacter, 0, 0, kOwnCharacterPage, "Name & Face:",  {}, kCharacterNames, {}, true},
    {Ctl::txtLevel,        "txtLevel",        Kind::Text,     kPerCharacter, 0, 2, kOwnCharacterPage, "Level:",        {}, {}, {}, true},
    {Ctl::txtHPL,          "txtHPL",          Kind::Text,     kPerCharacter, 0, 3, kOwnCharacterPage, "HP:",           "left box", {}, {}, true},
    {Ctl::txtHPR,          "txtHPR",          Kind::Text,     kPerCharacter, 0, 3, kOwnCharacterPage, "HP:",           "right box", {}, {}, true},
    {Ctl::txtMPL,          "txtMPL",          Kind::Text,     kPerCharacter, 0, 2, kOwnCharacterPage, "MP:",           "left box", {}, {}, true},
    {Ctl::txtMPR,          "txtMPR",          Kind::Text,     kPerCharacter, 0, 2, kOwnCharacterPage, "MP:",           "right box", {}, {}, true},
    {Ctl::txtPower,        "txtPower",        Kind::Text,     kPerCharacter, 0, 0, kOwnCharacterPage, "Power:",        {}, {}, {}, true},
    {Ctl::txtStamina,      "txtStamina",      Kind::Text,     kPerCharacter, 0, 0, kOwnCharacterPage, "Stamina:",      {}, {}, {}, true},
    {Ctl::txtSpeed,        "txtSpeed",        Kind::Text,     kPerCharacter, 0, 0, kOwnCharacterPage, "Speed:",        {}, {}, {}, true},
    {Ctl::txtMagic,        "txtMagic",        Kind::Text,     kPerCharacter, 0, 0, kOwnCharacterPage, "Magic:",        {}, {}, {}, true},
    {Ctl::txtHit,          "txtHit",          Kind::Text,     kPerCharacter, 0, 0, kOwnCharacterPage, "Hit:",          {}, {}, {}, true},
    {Ctl::txtEvade,        "txtEvade",        Kind::Text,     kPerCharacter, 0, 0, kOwnCharacterPage, "Evade:",        {}, {}, {}, true},
    {Ctl::txtMDef,         "txtMDef",         Kind::Text,     kPerCharacter, 0, 0, kOwnCharacterPage, "M. Def.:",      {}, {}, {}, true},
    {Ctl::cboHelmet,       "cboHelmet",       Kind::List,     kPerCharacter, 0, 0, kOwnCharacterPage, "Helmet:",       {}, kHelmetNames, {}, true},
    {Ctl::cboArmor,        "cboArmor",        Kind::List,     kPerCharacter, 0, 0, kOwnCharacterPage, "Armor:",        {}, kArmorNames, {}, true},
    {Ctl::cboAcc,          "cboAcc",          Kind::List,     kPerCharacter, 0, 0, kOwnCharacterPage, "Access.:",      {}, kAccessoryNames, {}, true},
    {Ctl::txtTPN,          "txtTPN",          Kind::Text,     kPerCharacter, 0, 3, kOwnCharacterPage, "Tech Points Needed:", {}, {}, {}, true},
    {Ctl::chkExp,          "chkExp",          Kind::Check,    kPerCharacter, 0, 0, kOwnCharacterPage, {},              {}, {}, "Max Experience Ponits", true, "Max Experience"},
    {Ctl::cmdAR,           "cmdAR",           Kind::Switch,   kPerCharacter, 0, 0, kOwnCharacterPage, "Auto Revive:",  {}, kArStates, {}, true},
    {Ctl::imgChar,         "imgChar",         Kind::Picture,  kPerCharacter, 0, 0, kOwnCharacterPage, "portrait",      {}, {}, {}, false},
    {Ctl::picOptions,      "picOptions",      Kind::Page,     kPerCharacter, 0, 0, kOnWindow,         {},              {}, {}, {}, false},
    {Ctl::cboWeaponChrono, "cboWeaponChrono", Kind::List,     0, 0, 0, CharacterPage(0), "Weapon:",            {}, kWeaponNamesChrono, {}, true},
    {Ctl::cboWeaponMarle,  "cboWeaponMarle",  Kind::List,     0, 0, 0, CharacterPage(1), "Weapon:",            {}, kWeaponNamesMarle, {}, true},
    {Ctl::cboWeaponLucca,  "cboWeaponLucca",  Kind::List,     0, 0, 0, CharacterPage(2), "Weapon:",            {}, kWeaponNamesLucca, {}, true},
    {Ctl::cboWeaponRobo,   "cboWeaponRobo",   Kind::List,     0, 0, 0, CharacterPage(3), "Weapon:",            {}, kWeaponNamesRobo, {}, true},
    {Ctl::cboWeaponFrog,   "cboWeaponFrog",   Kind::List,     0, 0, 0, CharacterPage(4), "Weapon:",            {}, kWeaponNamesFrog, {}, true},
    {Ctl::cboWeaponAyla,   "cboWeaponAyla",   Kind::List,     0, 0, 0, CharacterPage(5), "Weapon:",            {}, kWeaponNamesAyla, {}, true},
    {Ctl::cboWeaponMagus,  "cboWeaponMagus",  Kind::List,     0, 0, 0, CharacterPage(6), "Weapon:",            {}, kWeaponNamesMagus, {}, true},
    {Ctl::tbsOptions,      "tbsOptions",      Kind::TabStrip, 0, 0, 0, kOnWindow,        "Characters",         {}, {}, {}, false},
    {Ctl::tbsMisc1,        "tbsMisc1",        Kind::TabStrip, 0, 0, 0, kOnWindow,        "Techs, race and items", {}, {}, {}, false},
    {Ctl::tbsMisc2,        "tbsMisc2",        Kind::TabStrip, 0, 0, 0, kOnWindow,        "World state",        {}, {}, {}, false},
    {Ctl::picOptionsMisc1, "picOptionsMisc1", Kind::Page,     4, 0, 0, kOnWindow,        {},                   {}, {}, {}, false},
    {Ctl::picOptionsMisc2, "picOptionsMisc2", Kind::Page,     6, 0, 0, kOnWindow,        {},                   {}, {}, {}, false},
    {Ctl::chkTechs,        "chkTechs",        Kind::Check,    kPerCharacter, 0, 0, Misc1(0), {},               {}, kTechsCaptions, {}, true, "All Techs"},
    {Ctl::chk3DTechs,      "chk3DTechs",      Kind::Check,    0, 0, 0, Misc1(0), {},                           {}, {}, "Have 3x Techs", true, "3x Techs"},
    {Ctl::txtScore1,       "txtScore1",       Kind::Text,     0, 0, 0, Misc1(1), "Score 1:",                   {}, {}, {}, true},
    {Ctl::txtScore2,       "txtScore2",       Kind::Text,     0, 0, 0, Misc1(1), "Score 2:",                   {}, {}, {}, true},
    {Ctl::txtScore3,       "txtScore3",       Kind::Text,     0, 0, 0, Misc1(1), "Score 3:",                   {}, {}, {}, true},
    {Ctl::txtBoost,        "txtBoost",        Kind::Text,     0, 0, 2, Misc1(1), "# Speed Boosts:",            {}, {}, {}, true},
    {Ctl::txtTimeBoost,    "txtTimeBoost",    Kind::Text,     0, 0, 2, Misc1(1), "Time Boost:",                {}, {}, {}, true},
    {Ctl::txtCHP1,         "txtCHP1",         Kind::Text,     0, 0, 3, Misc1(2), "Chr #1:",                    {}, {}, {}, true},
    {Ctl::txtCHP2,         "txtCHP2",         Kind::Text,     0, 0, 3, Misc1(2), "Chr #2:",                    {}, {}, {}, true},
    {Ctl::txtCHP3,         "txtCHP3",         Kind::Text,     0, 0, 3, Misc1(2), "Chr #3:",                    {}, {}, {}, true},
    {Ctl::txtEHP1,         "txtEHP1",         Kind::Text,     0, 0, 3, Misc1(2), "Enemy:",                     "1st", {}, {}, true},
    {Ctl::txtEHP2,         "txtEHP2",         Kind::Text,     0, 0, 3, Misc1(2), "Enemy:",                     "2nd", {}, {}, true},
    {Ctl::txtEHP3,         "txtEHP3",         Kind::Text,     0, 0, 3, Misc1(2), "Enemy:",                     "3rd", {}, {}, true},
    {Ctl::txtEHP4,         "txtEHP4",         Kind::Text,     0, 0, 3, Misc1(2), "Enemy:",                     "4th", {}, {}, true},
    {Ctl::txtEHP5,         "txtEHP5",         Kind::Text,     0, 0, 3, Misc1(2), "Enemy:",                     "5th", {}, {}, true},
    {Ctl::txtEHP6,         "txtEHP6",         Kind::Text,     0, 0, 3, Misc1(2), "Enemy:",                     "6th", {}, {}, true},
    {Ctl::txtEHP7,         "txtEHP7",         Kind::Text,     0, 0, 3, Misc1(2), "Enemy:",                     "7th", {}, {}, true},
    // The trailing blanks bring the five item captions to about the same printed width.
    {Ctl::chkItemArmor,    "chkItemArmor",    Kind::Check,    0, 0, 0, Misc1(3), {},                           {}, {}, "99/All Armors       ", true, "99/All Armors"},
    {Ctl::chkItemWeapon,   "chkItemWeapon",   Kind::Check,    0, 0, 0, Misc1(3), {},                           {}, {}, "99/All Weapons   ", true, "99/All Weapons"},
    {Ctl::chkItemHelmet,   "chkItemHelmet",   Kind::Check,    0, 0, 0, Misc1(3), {},                           {}, {}, "99/All Helmets      ", true, "99/All Helmets"},
    {Ctl::chkItemAcc,      "chkItemAcc",      Kind::Check,    0, 0, 0, Misc1(3), {},                           {}, {}, "99/All Accessories", true, "99/All Accessories"},
    {Ctl::chkItemGood,     "chkItemGood",     Kind::Check,    0, 0, 0, Misc1(3), {},                           {}, {}, "99/All Goodies      ", true, "99/All Goodies"},
    {Ctl::cmdOnOff,        "cmdOnOff",        Kind::Switch,   0, 0, 0, Misc1(3), "Blank the item list",        {}, kOnOffStates, {}, true},
    {Ctl::txtEpoch,        "txtEpoch",        Kind::ReadOnly, 0, 0, 0, Misc2(0), "Epoch help",                 {}, {}, kEpochHelpText, false},
    {Ctl::cmdEpoch,        "cmdEpoch",        Kind::Switch,   0, 0, 0, Misc2(0), "Epoch",                      {}, kOnOffStates, {}, true},
    {Ctl::cboStuff,        "cboStuff",        Kind::List,     0, 0, 0, Misc2(1), "Special Stuff",              {}, kStuffNames, {}, true},
    {Ctl::lblEditor,       "lblEditor",       Kind::Label,    1, kDescriptionLabel, 0, Misc2(1), "Special stuff description", {}, {}, {}, true},
    {Ctl::txtCats,         "txtCats",         Kind::Text,     0, 0, 3, Misc2(2), "# of Cats:",                 {}, {}, {}, true},
    {Ctl::chkPoyozos,      "chkPoyozos",      Kind::Check,    0, 0, 0, Misc2(2), {},                           {}, {}, "Have All Poyozos", true, "All Poyozos"},
    // Each location button stands in the other subject's row, so it carries the other's caption.
    {Ctl::cmdClones,       "cmdClones",       Kind::Button,   0, 0, 0, Misc2(2), {},                           {}, {}, "Poyozos Location", false},
    {Ctl::chkClones,       "chkClones",       Kind::Check,    0, 0, 0, Misc2(2), {},                           {}, {}, "Have All Clones", true, "All Clones"},
    {Ctl::cmdPoyozos,      "cmdPoyozos",      Kind::Button,   0, 0, 0, Misc2(2), {},                           {}, {}, "Clones Location", false},
    {Ctl::cboLuccaMom,     "cboLuccaMom",     Kind::List,     0, 0, 0, Misc2(2), "Lucca´s Mother:",            {}, kLuccaMomNames, {}, true},
    {Ctl::cboDesert,       "cboDesert",       Kind::List,     0, 0, 0, Misc2(3), "Desert Hole:",               {}, kDesertNames, {}, true},
    {Ctl::cboDolls,        "cboDolls",        Kind::List,     0, 0, 0, Misc2(3), "Factory Dolls:",             {}, kDollsNames, {}, true},
    {Ctl::cboPyr1,         "cboPyr1",         Kind::List,     0, 0, 0, Misc2(3), "Pyramid Open:",              {}, kPyramidNames, {}, true},
    {Ctl::cboMoon,         "cboMoon",         Kind::List,     0, 0, 0, Misc2(3), "Moon Stone Guy:",            {}, kMoonNames, {}, true},
    {Ctl::imgPortal,       "imgPortal",       Kind::Picture,  kPortals, 0, 0, Misc2(4), "Portal picture",      {}, {}, {}, false},
    {Ctl::lstPortal,       "lstPortal",       Kind::List,     0, 0, 0, Misc2(4), "Portal",                     {}, kPortalNames, {}, true},
    {Ctl::txtMoney,        "txtMoney",        Kind::ReadOnly, 0, 0, 0, Misc2(5), "Gold Pieces:",               {}, {}, {}, true},
    {Ctl::chkMoney,        "chkMoney",        Kind::Check,    0, 0, 0, Misc2(5), "Gold Pieces:",               "grant", {}, {}, true, "Gold Pieces grant"},
    {Ctl::txtSilver,       "txtSilver",       Kind::Text,     0, 0, 0, Misc2(5), "Silver Points:",             {}, {}, {}, true},
    {Ctl::lblScroll,       "lblScroll",       Kind::Label,    0, 0, 0, Misc2(5), "Scrolling caption",          {}, {}, {}, false},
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

// Every check box of the window is a grant: ticked, it writes at the next save. A box without a
// grant name would be missing from what the status bar says the save will do.
constexpr bool EveryCheckBoxNamesItsGrant()
{
    for (const ControlInfo& info : kControls)
        if ((info.kind == Kind::Check) != !info.grant.empty())
            return false;
    return true;
}
static_assert(
    EveryCheckBoxNamesItsGrant(), "a check box needs its grant name, and only a check box");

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

// The element numbers of a control, for range-for: -1 alone for a single control.
struct ElementRange
{
    int first, count;
    struct Iterator
    {
        int value;
        constexpr int operator*() const { return value; }
        constexpr Iterator& operator++()
        {
            ++value;
            return *this;
        }
        constexpr bool operator!=(const Iterator& other) const { return value != other.value; }
    };
    constexpr Iterator begin() const { return {first}; }
    constexpr Iterator end() const { return {first + count}; }
};
constexpr ElementRange Elements(Ctl c)
{
    const ControlInfo& info = Info(c);
    return info.elements == 0 ? ElementRange{-1, 1}
                              : ElementRange{info.firstElement, info.elements};
}

// The tab a control element stands on (-1 on the window itself): a character's, or the page's.
constexpr int PageIndex(Ctl c, int i)
{
    const PageOf where = Info(c).page;
    return where.page < 0 && where.strip == Ctl::tbsOptions ? i : where.page;
}

// What names a control element in a message: its label and what tells it apart, "HP: (left box)".
std::string Describe(Ctl c);

// "txtHPL[2]", "cboStuff": the name a control element carries in the window and on the command
// line.
std::string ElementName(Ctl c, int i);
std::optional<Ctl> FindControl(std::string_view name);

// What a control shows when the window opens: texts are empty but for the Epoch help, buttons and
// check boxes carry their captions, switches their "off" state.
constexpr std::string_view InitialText(Ctl c)
{
    return Info(c).kind == Kind::ReadOnly ? Info(c).text : std::string_view{};
}
constexpr std::string_view InitialCaption(Ctl c, int i)
{
    const ControlInfo& info = Info(c);
    switch (info.kind) {
    case Kind::Switch:
        return info.entries[0];
    case Kind::Check:
    case Kind::Button:
        return info.entries.empty() ? info.text : info.entries[static_cast<std::size_t>(i)];
    default:
        return {};
    }
}

// The weapon list of a character slot.
inline constexpr std::array<Ctl, kPerCharacter> kWeaponLists
    = {Ctl::cboWeaponChrono, Ctl::cboWeaponMarle, Ctl::cboWeaponLucca, Ctl::cboWeaponRobo,
        Ctl::cboWeaponFrog, Ctl::cboWeaponAyla, Ctl::cboWeaponMagus};

}  // namespace valdane::ui
