/*
 * Routes window events to the editor's handlers: text changes through the control's input rule,
 * clicks through a table lookup, and Ctrl+Tab on tab strips. The handlers work only through
 * Surface, changing captions, texts, left edges and enabled states, so the same code drives any
 * window that implements it. Tab pages and portal pictures are shown by moving them to a visible
 * left edge and hidden by parking them at kParkedLeft.
 */
#include "handlers/Handlers.h"

#include "ui/InputRules.h"
#include "ui/Strips.h"
#include "ui/Texts.h"

namespace valdane::ui {

Events EditorEvents()
{
    return {&OnTextChanged, &OnClick, &OnTabKeyDown};
}

void OnTextChanged(Surface& ui, Ctl c, int i)
{
    // The Byte rule always rewrites the text with ByteRule's result; UpperBound writes only when
    // its rule returns a value and otherwise leaves the text as typed.
    switch (RuleOf(c)) {
    case Rule::Byte:
        ui.SetText(c, i, ByteRule(ui.Text(c, i)));
        break;
    case Rule::UpperBound:
        if (auto capped = UpperBoundRule(ui.Text(c, i)))
            ui.SetText(c, i, *capped);
        break;
    case Rule::None:
        break;
    }
}

namespace {

// Which handler a click on a control runs; a control not listed does nothing when clicked.
struct ClickRoute
{
    Ctl ctl;
    void (*run)(Surface& ui, Ctl c, int i);
};
// clang-format off
constexpr ClickRoute kClickRoutes[] = {
    {Ctl::cmdAR,      [](Surface& ui, Ctl, int i) { cmdAR_Click(ui, i); }},
    {Ctl::cmdEpoch,   [](Surface& ui, Ctl, int) { cmdEpoch_Click(ui); }},
    {Ctl::cmdOnOff,   [](Surface& ui, Ctl, int) { cmdOnOff_Click(ui); }},
    {Ctl::chkMoney,   [](Surface& ui, Ctl, int) { chkMoney_Click(ui); }},
    {Ctl::cboStuff,   [](Surface& ui, Ctl, int) { cboStuff_Click(ui); }},
    {Ctl::cmdClones,  [](Surface& ui, Ctl, int) { cmdClones_Click(ui); }},
    {Ctl::cmdPoyozos, [](Surface& ui, Ctl, int) { cmdPoyozos_Click(ui); }},
    {Ctl::lstPortal,  [](Surface& ui, Ctl, int) { lstPortal_Click(ui); }},
    {Ctl::tbsOptions, [](Surface& ui, Ctl c, int) { OnTabClick(ui, c); }},
    {Ctl::tbsMisc1,   [](Surface& ui, Ctl c, int) { OnTabClick(ui, c); }},
    {Ctl::tbsMisc2,   [](Surface& ui, Ctl c, int) { OnTabClick(ui, c); }},
};
// clang-format on

}  // namespace

void OnClick(Surface& ui, Ctl c, int i)
{
    // Every matching route runs, not only the first; a control missing from the table does
    // nothing.
    for (const ClickRoute& route : kClickRoutes)
        if (route.ctl == c)
            route.run(ui, c, i);
}

void cmdAR_Click(Surface& ui, int slot)
{
    // Any caption other than kDisabled becomes kDisabled.
    ui.SetCaption(
        Ctl::cmdAR, slot, ui.Caption(Ctl::cmdAR, slot) == kDisabled ? kEnabled : kDisabled);
}

namespace {

void ToggleOnOff(Surface& ui, Ctl c)
{
    // Any caption other than kOff becomes kOff, so an unexpected caption switches off first.
    ui.SetCaption(c, -1, ui.Caption(c) == kOff ? kOn : kOff);
}

}  // namespace

void cmdEpoch_Click(Surface& ui)
{
    ToggleOnOff(ui, Ctl::cmdEpoch);
}

void cmdOnOff_Click(Surface& ui)
{
    ToggleOnOff(ui, Ctl::cmdOnOff);
}

void chkMoney_Click(Surface& ui)
{
    // Looks at the mirror's text only; it cannot be typed into, so text and tick stay in step.
    ui.SetText(Ctl::txtMoney, -1, ui.Text(Ctl::txtMoney).empty() ? kMoneyMirror : "");
}

void cboStuff_Click(Surface& ui)
{
    cboStuff_Change(ui);
}

void cboStuff_Change(Surface& ui)
{
    const int index = ui.ListIndex(Ctl::cboStuff);
    if (index >= 0 && index < static_cast<int>(kStuffDescriptions.size()))
        ui.SetCaption(
            Ctl::lblEditor, kDescriptionLabel, kStuffDescriptions[static_cast<std::size_t>(index)]);
}

void cmdClones_Click(Surface& ui)
{
    ui.ShowMessage({std::string(kPoyozosLocationTitle), std::string(kLocationMessage), Icon::None});
}

void cmdPoyozos_Click(Surface& ui)
{
    ui.ShowMessage({std::string(kClonesLocationTitle), std::string(kLocationMessage), Icon::None});
}

void lstPortal_Click(Surface& ui)
{
    // All portal pictures are parked before the selected one is moved back; with no selection
    // (index -1) they all stay hidden.
    for (int i : Elements(Ctl::imgPortal))
        ui.SetLeft(Ctl::imgPortal, i, kParkedLeft);
    const int index = ui.ListIndex(Ctl::lstPortal);
    if (index >= 0)
        ui.SetLeft(Ctl::imgPortal, index, kPortalShownLeft);
}

void OnTabClick(Surface& ui, Ctl strip)
{
    const StripInfo& info = StripOf(strip);
    const Ctl pages = info.pages;
    const int n = ui.TabCount(strip);
    const int s = ui.SelectedTab(strip);
    for (int i = 0; i < n; ++i) {
        // SelectedTab counts from 1 and page elements from 0, so tab 2 shows page element 1 and
        // every other page is parked and disabled.
        if (i == s - 1) {
            ui.SetLeft(pages, i, info.pageLeft);
            ui.SetEnabled(pages, i, true);
        } else {
            ui.SetLeft(pages, i, kParkedLeft);
            ui.SetEnabled(pages, i, false);
        }
    }
}

void OnTabKeyDown(Surface& ui, Ctl strip, int keyCode, int shift)
{
    if (keyCode != kTabKey || shift != kCtrlMask)
        return;
    const int s = ui.SelectedTab(strip);
    // Wraps from the last tab to the first: with 3 tabs, tab 3 goes to 1.
    ui.SelectTab(strip, s == ui.TabCount(strip) ? 1 : s + 1);
}

int tmrScroll_Timer(int left)
{
    // Moves 25 to the left each tick; once the edge reaches -3900 it restarts at 5200, so that
    // tick returns 5175.
    if (left <= -3900)
        left = 5200;
    return left - 25;
}

}  // namespace valdane::ui
