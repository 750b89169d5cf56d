#include "qt/Layout.h"

#include <algorithm>

#include "ui/Strips.h"
#include "ui/Texts.h"

namespace valdane::ui::qt {

namespace {

// Heights the arrangement was drawn with for one-line controls.
constexpr int kTextH = 285;
constexpr int kListH = 315;
constexpr int kCheckH = 255;

constexpr Spot kCharacterPage{Ctl::picOptions, kEvery};
constexpr Spot Misc1Page(int page)
{
    return {Ctl::picOptionsMisc1, page};
}
constexpr Spot Misc2Page(int page)
{
    return {Ctl::picOptionsMisc2, page};
}

// Labels show the control table's label of the field beside them; titles the strip table's.
constexpr std::string_view LabelOf(Ctl c)
{
    return Info(c).label;
}
constexpr std::string_view TitleOf(Ctl strip, int page)
{
    return StripOf(strip).titles[static_cast<std::size_t>(page)];
}
constexpr int LeftOf(Ctl strip)
{
    return StripOf(strip).pageLeft;
}
constexpr int kPageW = 3495;  // width of the pages of both right-hand strips

// clang-format off
constexpr Placement kPlacements[] = {
    // The strips and their pages, in the window.
    {Ctl::tbsOptions,      -1,     {120,  120,  4455, 5895}},
    {Ctl::tbsMisc1,        -1,     {4800, 120,  3735, 2655}},
    {Ctl::tbsMisc2,        -1,     {4800, 3000, 3735, 3015}},
    {Ctl::picOptions,      kEvery, {LeftOf(Ctl::tbsOptions), 480,  4215, 5415}},
    {Ctl::picOptionsMisc1, kEvery, {LeftOf(Ctl::tbsMisc1),   240,  3495, 2055}},
    {Ctl::picOptionsMisc2, kEvery, {LeftOf(Ctl::tbsMisc2),   3360, 3495, 2535}},

    // Character pages, the same on each; the weapon list of each page is its own control.
    {Ctl::cboNameFace,     kEvery, {1320, 120,  1335, kListH}},
    {Ctl::txtLevel,        kEvery, {3480, 120,  615,  kTextH}},
    {Ctl::txtHPL,          kEvery, {480,  840,  735,  kTextH}},
    {Ctl::txtHPR,          kEvery, {1440, 840,  735,  kTextH}},
    {Ctl::imgChar,         kEvery, {3240, 840,  855,  735}},
    {Ctl::txtMPL,          kEvery, {480,  1320, 735,  kTextH}},
    {Ctl::txtMPR,          kEvery, {1440, 1320, 735,  kTextH}},
    {Ctl::txtPower,        kEvery, {840,  2040, 375,  kTextH}},
    {Ctl::txtStamina,      kEvery, {840,  2400, 375,  kTextH}},
    {Ctl::txtSpeed,        kEvery, {840,  2760, 375,  kTextH}},
    {Ctl::txtMagic,        kEvery, {2040, 2040, 375,  kTextH}},
    {Ctl::txtHit,          kEvery, {2040, 2400, 375,  kTextH}},
    {Ctl::txtEvade,        kEvery, {2040, 2760, 375,  kTextH}},
    {Ctl::txtMDef,         kEvery, {3360, 2040, 375,  kTextH}},
    // The equipment lists run into the free space up to the next label and the page's edge:
    // their longest item names need it, and a drop-down's width carries no meaning.
    {Ctl::cboHelmet,       kEvery, {720,  3480, 1320, kListH}},
    {Ctl::cboArmor,        kEvery, {720,  3960, 1320, kListH}},
    {Ctl::cboAcc,          kEvery, {2880, 3960, 1275, kListH}},
    {Ctl::txtTPN,          kEvery, {1680, 4680, 615,  kTextH}},
    {Ctl::chkExp,          kEvery, {120,  5040, 1935, kCheckH}},
    {Ctl::cmdAR,           kEvery, {2880, 5040, 1215, 255}},
    {Ctl::cboWeaponChrono, -1,     {2880, 3480, 1275, kListH}},
    {Ctl::cboWeaponMarle,  -1,     {2880, 3480, 1275, kListH}},
    {Ctl::cboWeaponLucca,  -1,     {2880, 3480, 1275, kListH}},
    {Ctl::cboWeaponRobo,   -1,     {2880, 3480, 1275, kListH}},
    {Ctl::cboWeaponFrog,   -1,     {2880, 3480, 1275, kListH}},
    {Ctl::cboWeaponAyla,   -1,     {2880, 3480, 1275, kListH}},
    {Ctl::cboWeaponMagus,  -1,     {2880, 3480, 1275, kListH}},

    // Techs: four down the left, three and the triple techs down the right.
    {Ctl::chkTechs,        0,      {120,  480,  1455, kCheckH}},
    {Ctl::chkTechs,        1,      {120,  840,  1455, kCheckH}},
    {Ctl::chkTechs,        2,      {120,  1200, 1455, kCheckH}},
    {Ctl::chkTechs,        3,      {120,  1560, 1455, kCheckH}},
    {Ctl::chkTechs,        4,      {1680, 480,  1695, kCheckH}},
    {Ctl::chkTechs,        5,      {1680, 840,  1695, kCheckH}},
    {Ctl::chkTechs,        6,      {1680, 1200, 1695, kCheckH}},
    {Ctl::chk3DTechs,      -1,     {1680, 1560, 1695, kCheckH}},
    // Race log.
    {Ctl::txtScore1,       -1,     {840,  480,  2535, kTextH}},
    {Ctl::txtScore2,       -1,     {840,  840,  2535, kTextH}},
    {Ctl::txtScore3,       -1,     {840,  1200, 2535, kTextH}},
    {Ctl::txtBoost,        -1,     {1440, 1680, 495,  kTextH}},
    {Ctl::txtTimeBoost,    -1,     {3000, 1680, 435,  kTextH}},
    // Battle HP: two columns.
    {Ctl::txtCHP1,         -1,     {840,  120,  615,  kTextH}},
    {Ctl::txtCHP2,         -1,     {840,  480,  615,  kTextH}},
    {Ctl::txtCHP3,         -1,     {840,  840,  615,  kTextH}},
    {Ctl::txtEHP1,         -1,     {840,  1200, 615,  kTextH}},
    {Ctl::txtEHP2,         -1,     {840,  1560, 615,  kTextH}},
    {Ctl::txtEHP3,         -1,     {2640, 120,  615,  kTextH}},
    {Ctl::txtEHP4,         -1,     {2640, 480,  615,  kTextH}},
    {Ctl::txtEHP5,         -1,     {2640, 840,  615,  kTextH}},
    {Ctl::txtEHP6,         -1,     {2640, 1200, 615,  kTextH}},
    {Ctl::txtEHP7,         -1,     {2640, 1560, 615,  kTextH}},
    // Item editor.
    {Ctl::chkItemArmor,    -1,     {360,  480,  1815, 240}},
    {Ctl::chkItemWeapon,   -1,     {360,  720,  1815, 240}},
    {Ctl::chkItemHelmet,   -1,     {360,  960,  1815, 240}},
    {Ctl::chkItemAcc,      -1,     {360,  1200, 1815, 240}},
    {Ctl::chkItemGood,     -1,     {360,  1560, 1815, 240}},
    {Ctl::cmdOnOff,        -1,     {2280, 1200, 1095, 255}},

    // Epoch.
    {Ctl::txtEpoch,        -1,     {0,    480,  2535, 1935}},
    {Ctl::cmdEpoch,        -1,     {2760, 1200, 735,  375}},
    // Special stuff: the description grows downwards with its text.
    {Ctl::cboStuff,        -1,     {240,  480,  3135, kListH}},
    {Ctl::lblEditor, kDescriptionLabel, {240, 960, 3090, 255}},
    // Misc. 1: each location button carries the other row's subject.
    {Ctl::txtCats,         -1,     {960,  480,  495,  kTextH}},
    {Ctl::chkPoyozos,      -1,     {120,  960,  1755, kCheckH}},
    {Ctl::cmdClones,       -1,     {1920, 960,  1455, 330}},
    {Ctl::chkClones,       -1,     {120,  1320, 1755, kCheckH}},
    {Ctl::cmdPoyozos,      -1,     {1920, 1320, 1455, 330}},
    {Ctl::cboLuccaMom,     -1,     {1440, 1800, 1935, kListH}},
    // Misc. 2.
    {Ctl::cboDesert,       -1,     {1440, 480,  1935, kListH}},
    {Ctl::cboDolls,        -1,     {1440, 960,  1935, kListH}},
    {Ctl::cboPyr1,         -1,     {1440, 1440, 1935, kListH}},
    {Ctl::cboMoon,         -1,     {1440, 1920, 1935, kListH}},
    // Portals: the pictures lie on each other, the list shows which one is in view.
    {Ctl::imgPortal,       kEvery, {360,  480,  2055, 1815}},
    {Ctl::lstPortal,       -1,     {2760, 480,  255,  1620}},
    // Money.
    {Ctl::txtMoney,        -1,     {1200, 480,  1695, kTextH}},
    {Ctl::chkMoney,        -1,     {3000, 480,  255,  255}},
    {Ctl::txtSilver,       -1,     {1200, 960,  1695, kTextH}},
    {Ctl::lblScroll,       -1,     kScrollLabel},
};

constexpr StaticLabel kStaticLabels[] = {
    // Character pages: each label names the field it stands beside.
    {kCharacterPage, {120,  120,  1140, kListH}, LabelOf(Ctl::cboNameFace),       LabelStyle::Plain},
    {kCharacterPage, {2880, 120,  570,  kTextH}, LabelOf(Ctl::txtLevel),              LabelStyle::Plain},
    {kCharacterPage, {120,  840,  345,  kTextH}, LabelOf(Ctl::txtHPL),                 LabelStyle::Plain},
    {kCharacterPage, {120,  1320, 345,  kTextH}, LabelOf(Ctl::txtMPL),                 LabelStyle::Plain},
    {kCharacterPage, {120,  2040, 705,  kTextH}, LabelOf(Ctl::txtPower),              LabelStyle::Plain},
    {kCharacterPage, {120,  2400, 705,  kTextH}, LabelOf(Ctl::txtStamina),            LabelStyle::Plain},
    {kCharacterPage, {120,  2760, 705,  kTextH}, LabelOf(Ctl::txtSpeed),              LabelStyle::Plain},
    {kCharacterPage, {1440, 2040, 585,  kTextH}, LabelOf(Ctl::txtMagic),              LabelStyle::Plain},
    {kCharacterPage, {1440, 2400, 585,  kTextH}, LabelOf(Ctl::txtHit),                LabelStyle::Plain},
    {kCharacterPage, {1440, 2760, 585,  kTextH}, LabelOf(Ctl::txtEvade),              LabelStyle::Plain},
    {kCharacterPage, {2640, 2040, 705,  kTextH}, LabelOf(Ctl::txtMDef),            LabelStyle::Plain},
    {kCharacterPage, {120,  3480, 585,  kListH}, LabelOf(Ctl::cboHelmet),             LabelStyle::Plain},
    {kCharacterPage, {120,  3960, 585,  kListH}, LabelOf(Ctl::cboArmor),              LabelStyle::Plain},
    {kCharacterPage, {2160, 3480, 705,  kListH}, LabelOf(Ctl::cboWeaponChrono),             LabelStyle::Plain},
    {kCharacterPage, {2160, 3960, 705,  kListH}, LabelOf(Ctl::cboAcc),            LabelStyle::Plain},
    {kCharacterPage, {120,  4680, 1545, kTextH}, LabelOf(Ctl::txtTPN), LabelStyle::Plain},
    {kCharacterPage, {3000, 4680, 1095, kTextH}, LabelOf(Ctl::cmdAR),        LabelStyle::Plain},

    {Misc1Page(0), {0,    0,    kPageW, 375}, TitleOf(Ctl::tbsMisc1, 0),       LabelStyle::Title},
    {Misc1Page(1), {0,    0,    kPageW, 375}, TitleOf(Ctl::tbsMisc1, 1),    LabelStyle::Title},
    {Misc1Page(1), {120,  480,  705,  kTextH}, LabelOf(Ctl::txtScore1),        LabelStyle::Plain},
    {Misc1Page(1), {120,  840,  705,  kTextH}, LabelOf(Ctl::txtScore2),        LabelStyle::Plain},
    {Misc1Page(1), {120,  1200, 705,  kTextH}, LabelOf(Ctl::txtScore3),        LabelStyle::Plain},
    {Misc1Page(1), {120,  1680, 1305, kTextH}, LabelOf(Ctl::txtBoost), LabelStyle::Plain},
    {Misc1Page(1), {2040, 1680, 945,  kTextH}, LabelOf(Ctl::txtTimeBoost),     LabelStyle::Plain},
    {Misc1Page(2), {120,  120,  705,  kTextH}, LabelOf(Ctl::txtCHP1), LabelStyle::Plain},
    {Misc1Page(2), {120,  480,  705,  kTextH}, LabelOf(Ctl::txtCHP2), LabelStyle::Plain},
    {Misc1Page(2), {120,  840,  705,  kTextH}, LabelOf(Ctl::txtCHP3), LabelStyle::Plain},
    {Misc1Page(2), {120,  1200, 705,  kTextH}, LabelOf(Ctl::txtEHP1),  LabelStyle::Plain},
    {Misc1Page(2), {120,  1560, 705,  kTextH}, LabelOf(Ctl::txtEHP2),  LabelStyle::Plain},
    {Misc1Page(2), {2040, 120,  585,  kTextH}, LabelOf(Ctl::txtEHP3),  LabelStyle::Plain},
    {Misc1Page(2), {2040, 480,  585,  kTextH}, LabelOf(Ctl::txtEHP4),  LabelStyle::Plain},
    {Misc1Page(2), {2040, 840,  585,  kTextH}, LabelOf(Ctl::txtEHP5),  LabelStyle::Plain},
    {Misc1Page(2), {2040, 1200, 585,  kTextH}, LabelOf(Ctl::txtEHP6),  LabelStyle::Plain},
    {Misc1Page(2), {2040, 1560, 585,  kTextH}, LabelOf(Ctl::txtEHP7),  LabelStyle::Plain},
    {Misc1Page(3), {0,    0,    kPageW, 375}, TitleOf(Ctl::tbsMisc1, 3), LabelStyle::Title},
    {Misc1Page(3), {2280, 480,  1215, 705},   kItemEditorWarning, LabelStyle::Warning},

    {Misc2Page(0), {0,    0,    kPageW, 375}, TitleOf(Ctl::tbsMisc2, 0),         LabelStyle::Title},
    {Misc2Page(1), {0,    0,    kPageW, 375}, TitleOf(Ctl::tbsMisc2, 1), LabelStyle::Title},
    {Misc2Page(2), {0,    0,    kPageW, 375}, TitleOf(Ctl::tbsMisc2, 2),       LabelStyle::Title},
    {Misc2Page(2), {120,  480,  825,  kTextH}, LabelOf(Ctl::txtCats),      LabelStyle::Plain},
    {Misc2Page(2), {120,  1800, 1305, kListH}, LabelOf(Ctl::cboLuccaMom), LabelStyle::Plain},
    {Misc2Page(3), {0,    0,    kPageW, 375}, TitleOf(Ctl::tbsMisc2, 3),       LabelStyle::Title},
    {Misc2Page(3), {120,  480,  1305, kListH}, LabelOf(Ctl::cboDesert),    LabelStyle::Plain},
    {Misc2Page(3), {120,  960,  1305, kListH}, LabelOf(Ctl::cboDolls),  LabelStyle::Plain},
    {Misc2Page(3), {120,  1440, 1305, kListH}, LabelOf(Ctl::cboPyr1),   LabelStyle::Plain},
    {Misc2Page(3), {120,  1920, 1305, kListH}, LabelOf(Ctl::cboMoon), LabelStyle::Plain},
    {Misc2Page(4), {0,    0,    kPageW, 375}, TitleOf(Ctl::tbsMisc2, 4),       LabelStyle::Title},
    {Misc2Page(5), {0,    0,    kPageW, 375}, TitleOf(Ctl::tbsMisc2, 5),         LabelStyle::Title},
    {Misc2Page(5), {120,  480,  1065, kTextH}, LabelOf(Ctl::txtMoney),    LabelStyle::Plain},
    {Misc2Page(5), {120,  960,  1065, kTextH}, LabelOf(Ctl::txtSilver),  LabelStyle::Plain},
};

// The rules between the groups of a character page.
constexpr Line kLines[] = {
    {kCharacterPage, {120, 600,  3960, 30}},
    {kCharacterPage, {120, 1800, 3960, 30}},
    {kCharacterPage, {120, 3240, 3960, 30}},
    {kCharacterPage, {120, 4440, 3960, 30}},
};
// clang-format on

constexpr bool EveryControlPlaced()
{
    // Everything but the window-less parts needs a spot; catching a missing row here beats a
    // control drawn at (0, 0).
    for (const ControlInfo& info : kControls) {
        bool found = false;
        for (const Placement& p : kPlacements)
            found = found || p.ctl == info.id;
        if (!found)
            return false;
    }
    return true;
}
static_assert(EveryControlPlaced(), "every control needs a row in kPlacements");

}  // namespace

std::span<const Placement> Placements()
{
    return kPlacements;
}

std::span<const StaticLabel> StaticLabels()
{
    return kStaticLabels;
}

std::span<const Line> Lines()
{
    return kLines;
}

Spot SpotOf(Ctl c, int i)
{
    const PageOf where = Info(c).page;
    if (where.strip == Ctl::Count)
        return kWindowSpot;
    return {StripOf(where.strip).pages, PageIndex(c, i)};
}

}  // namespace valdane::ui::qt
