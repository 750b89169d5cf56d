#include "qt/Layout.h"

#include <algorithm>

#include "handlers/Handlers.h"
#include "ui/Texts.h"

namespace valdane::ui::qt {

namespace {

// Heights the arrangement was drawn with for one-line controls.
constexpr int kTextH = 285;
constexpr int kListH = 315;
constexpr int kCheckH = 255;

constexpr int LeftOf(Ctl strip)
{
    return StripOf(strip).pageLeft;
}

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
    {Ctl::cboNameFace,     kEvery, {1320, 120,  1335, kListH}, {120,  120,  1140, kListH}},
    {Ctl::txtLevel,        kEvery, {3480, 120,  615,  kTextH}, {2880, 120,  570,  kTextH}},
    {Ctl::txtHPL,          kEvery, {480,  840,  735,  kTextH}, {120,  840,  345,  kTextH}},
    {Ctl::txtHPR,          kEvery, {1440, 840,  735,  kTextH}},
    {Ctl::imgChar,         kEvery, {3240, 840,  855,  735}},
    {Ctl::txtMPL,          kEvery, {480,  1320, 735,  kTextH}, {120,  1320, 345,  kTextH}},
    {Ctl::txtMPR,          kEvery, {1440, 1320, 735,  kTextH}},
    {Ctl::txtPower,        kEvery, {840,  2040, 375,  kTextH}, {120,  2040, 705,  kTextH}},
    {Ctl::txtStamina,      kEvery, {840,  2400, 375,  kTextH}, {120,  2400, 705,  kTextH}},
    {Ctl::txtSpeed,        kEvery, {840,  2760, 375,  kTextH}, {120,  2760, 705,  kTextH}},
    {Ctl::txtMagic,        kEvery, {2040, 2040, 375,  kTextH}, {1440, 2040, 585,  kTextH}},
    {Ctl::txtHit,          kEvery, {2040, 2400, 375,  kTextH}, {1440, 2400, 585,  kTextH}},
    {Ctl::txtEvade,        kEvery, {2040, 2760, 375,  kTextH}, {1440, 2760, 585,  kTextH}},
    {Ctl::txtMDef,         kEvery, {3360, 2040, 375,  kTextH}, {2640, 2040, 705,  kTextH}},
    // The equipment lists run into the free space up to the next label and the page's edge:
    // their longest item names need it, and a drop-down's width carries no meaning.
    {Ctl::cboHelmet,       kEvery, {720,  3480, 1320, kListH}, {120,  3480, 585,  kListH}},
    {Ctl::cboArmor,        kEvery, {720,  3960, 1320, kListH}, {120,  3960, 585,  kListH}},
    {Ctl::cboWeaponChrono, -1,     {2880, 3480, 1275, kListH}, {2160, 3480, 705,  kListH}},
    {Ctl::cboWeaponMarle,  -1,     {2880, 3480, 1275, kListH}, {2160, 3480, 705,  kListH}},
    {Ctl::cboWeaponLucca,  -1,     {2880, 3480, 1275, kListH}, {2160, 3480, 705,  kListH}},
    {Ctl::cboWeaponRobo,   -1,     {2880, 3480, 1275, kListH}, {2160, 3480, 705,  kListH}},
    {Ctl::cboWeaponFrog,   -1,     {2880, 3480, 1275, kListH}, {2160, 3480, 705,  kListH}},
    {Ctl::cboWeaponAyla,   -1,     {2880, 3480, 1275, kListH}, {2160, 3480, 705,  kListH}},
    {Ctl::cboWeaponMagus,  -1,     {2880, 3480, 1275, kListH}, {2160, 3480, 705,  kListH}},
    {Ctl::cboAcc,          kEvery, {2880, 3960, 1275, kListH}, {2160, 3960, 705,  kListH}},
    {Ctl::txtTPN,          kEvery, {1680, 4680, 615,  kTextH}, {120,  4680, 1545, kTextH}},
    {Ctl::chkExp,          kEvery, {120,  5040, 1935, kCheckH}},
    {Ctl::cmdAR,           kEvery, {2880, 5040, 1215, 255},    {3000, 4680, 1095, kTextH}},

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
    {Ctl::txtScore1,       -1,     {840,  480,  2535, kTextH}, {120,  480,  705,  kTextH}},
    {Ctl::txtScore2,       -1,     {840,  840,  2535, kTextH}, {120,  840,  705,  kTextH}},
    {Ctl::txtScore3,       -1,     {840,  1200, 2535, kTextH}, {120,  1200, 705,  kTextH}},
    {Ctl::txtBoost,        -1,     {1440, 1680, 495,  kTextH}, {120,  1680, 1305, kTextH}},
    {Ctl::txtTimeBoost,    -1,     {3000, 1680, 435,  kTextH}, {2040, 1680, 945,  kTextH}},
    // Battle HP: two columns.
    {Ctl::txtCHP1,         -1,     {840,  120,  615,  kTextH}, {120,  120,  705,  kTextH}},
    {Ctl::txtCHP2,         -1,     {840,  480,  615,  kTextH}, {120,  480,  705,  kTextH}},
    {Ctl::txtCHP3,         -1,     {840,  840,  615,  kTextH}, {120,  840,  705,  kTextH}},
    {Ctl::txtEHP1,         -1,     {840,  1200, 615,  kTextH}, {120,  1200, 705,  kTextH}},
    {Ctl::txtEHP2,         -1,     {840,  1560, 615,  kTextH}, {120,  1560, 705,  kTextH}},
    {Ctl::txtEHP3,         -1,     {2640, 120,  615,  kTextH}, {2040, 120,  585,  kTextH}},
    {Ctl::txtEHP4,         -1,     {2640, 480,  615,  kTextH}, {2040, 480,  585,  kTextH}},
    {Ctl::txtEHP5,         -1,     {2640, 840,  615,  kTextH}, {2040, 840,  585,  kTextH}},
    {Ctl::txtEHP6,         -1,     {2640, 1200, 615,  kTextH}, {2040, 1200, 585,  kTextH}},
    {Ctl::txtEHP7,         -1,     {2640, 1560, 615,  kTextH}, {2040, 1560, 585,  kTextH}},
    // Item editor.
    {Ctl::chkItemArmor,    -1,     {360,  480,  1815, 240}},
    {Ctl::chkItemWeapon,   -1,     {360,  720,  1815, 240}},
    {Ctl::chkItemHelmet,   -1,     {360,  960,  1815, 240}},
    {Ctl::chkItemAcc,      -1,     {360,  1200, 1815, 240}},
    {Ctl::cmdOnOff,        -1,     {2280, 1200, 1095, 255}},
    {Ctl::chkItemGood,     -1,     {360,  1560, 1815, 240}},

    // Epoch.
    {Ctl::txtEpoch,        -1,     {0,    480,  2535, 1935}},
    {Ctl::cmdEpoch,        -1,     {2760, 1200, 735,  375}},
    // Special stuff: the description grows downwards with its text.
    {Ctl::cboStuff,        -1,     {240,  480,  3135, kListH}},
    {Ctl::lblEditor, kDescriptionLabel, {240, 960, 3090, 255}},
    // Misc. 1: each location button carries the other row's subject.
    {Ctl::txtCats,         -1,     {960,  480,  495,  kTextH}, {120,  480,  825,  kTextH}},
    {Ctl::chkPoyozos,      -1,     {120,  960,  1755, kCheckH}},
    {Ctl::cmdClones,       -1,     {1920, 960,  1455, 330}},
    {Ctl::chkClones,       -1,     {120,  1320, 1755, kCheckH}},
    {Ctl::cmdPoyozos,      -1,     {1920, 1320, 1455, 330}},
    {Ctl::cboLuccaMom,     -1,     {1440, 1800, 1935, kListH}, {120,  1800, 1305, kListH}},
    // Misc. 2.
    {Ctl::cboDesert,       -1,     {1440, 480,  1935, kListH}, {120,  480,  1305, kListH}},
    {Ctl::cboDolls,        -1,     {1440, 960,  1935, kListH}, {120,  960,  1305, kListH}},
    {Ctl::cboPyr1,         -1,     {1440, 1440, 1935, kListH}, {120,  1440, 1305, kListH}},
    {Ctl::cboMoon,         -1,     {1440, 1920, 1935, kListH}, {120,  1920, 1305, kListH}},
    // Portals: the pictures lie on each other, the list shows which one is in view.
    {Ctl::imgPortal,       kEvery, {kPortalShownLeft, 480, 2055, 1815}},
    {Ctl::lstPortal,       -1,     {2760, 480,  255,  1620}},
    // Money.
    {Ctl::txtMoney,        -1,     {1200, 480,  1695, kTextH}, {120,  480,  1065, kTextH}},
    {Ctl::chkMoney,        -1,     {3000, 480,  255,  255}},
    {Ctl::txtSilver,       -1,     {1200, 960,  1695, kTextH}, {120,  960,  1065, kTextH}},
    {Ctl::lblScroll,       -1,     kScrollLabel},
};

constexpr PageText kPageTexts[] = {
    {Misc1(3), {2280, 480, 1215, 705}, kItemEditorWarning, LabelStyle::Warning},
};

// The rules between the groups of a character page.
constexpr Line kLines[] = {
    {kOwnCharacterPage, {120, 600,  3960, 30}},
    {kOwnCharacterPage, {120, 1800, 3960, 30}},
    {kOwnCharacterPage, {120, 3240, 3960, 30}},
    {kOwnCharacterPage, {120, 4440, 3960, 30}},
};

// The window's focus goes down the character strip, then the lower strip, then the upper one,
// which ends with its first page, so that the triple-techs box closes the chain.
constexpr FocusPage kFocusPages[] = {
    {Ctl::picOptions,      0}, {Ctl::picOptions, 1}, {Ctl::picOptions, 2}, {Ctl::picOptions, 3},
    {Ctl::picOptions,      4}, {Ctl::picOptions, 5}, {Ctl::picOptions, 6},
    {Ctl::picOptionsMisc2, 0}, {Ctl::picOptionsMisc2, 1}, {Ctl::picOptionsMisc2, 2},
    {Ctl::picOptionsMisc2, 3}, {Ctl::picOptionsMisc2, 4}, {Ctl::picOptionsMisc2, 5},
    {Ctl::picOptionsMisc1, 1}, {Ctl::picOptionsMisc1, 2, true}, {Ctl::picOptionsMisc1, 3},
    {Ctl::picOptionsMisc1, 0, true},
};
// clang-format on

constexpr bool EveryControlPlaced()
{
    // Everything needs a spot; catching a missing row here beats a control drawn at (0, 0).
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

// A label rectangle stands for the control table's label: a control without one has nothing to
// show there.
constexpr bool LabelsHaveTheirText()
{
    for (const Placement& p : kPlacements)
        if (!p.label.Empty() && Info(p.ctl).label.empty())
            return false;
    return true;
}
static_assert(LabelsHaveTheirText(), "a placed label needs the control's label text");

constexpr bool OnPage(const Placement& p, const FocusPage& f, int element)
{
    const PageElement at = PageOfElement(p.ctl, element);
    return at.pages == f.pages && at.element == f.page;
}

// Outside the character pages the rows of a page come in its reading order, which is therefore
// the order of its focus: left to right along each row, or down each column in turn.
constexpr bool RowsInReadingOrder()
{
    for (const FocusPage& f : kFocusPages) {
        if (f.pages == Ctl::picOptions)
            continue;
        const Placement* previous = nullptr;
        for (const Placement& p : kPlacements) {
            if (p.element == kEvery || !TakesFocus(p.ctl) || !OnPage(p, f, p.element))
                continue;
            // The caption stands in its strip, under the page's rows: it comes last.
            if (p.ctl == Ctl::lblScroll)
                continue;
            if (previous) {
                const TwipRect a = previous->rect, b = p.rect;
                const bool ordered = f.byColumns ? (a.x < b.x || (a.x == b.x && a.y < b.y))
                                                 : (a.y < b.y || (a.y == b.y && a.x < b.x));
                if (!ordered)
                    return false;
            }
            previous = &p;
        }
    }
    return true;
}
static_assert(RowsInReadingOrder(), "a page's rows must follow its reading order");

}  // namespace

std::span<const Placement> Placements()
{
    return kPlacements;
}

std::span<const PageText> PageTexts()
{
    return kPageTexts;
}

std::span<const Line> Lines()
{
    return kLines;
}

std::span<const FocusPage> FocusPages()
{
    return kFocusPages;
}

}  // namespace valdane::ui::qt
