#pragma once

#include "ui/Surface.h"

namespace valdane::ui {

// The editor's handlers as a window's events: what every window of the editor registers.
Events EditorEvents();

// Event routing: every window implementation ends up here.
void OnTextChanged(Surface& ui, Ctl c, int i);
void OnClick(Surface& ui, Ctl c, int i);

// The handlers, named after their control and event.
void cmdAR_Click(Surface& ui, int slot);
void cmdEpoch_Click(Surface& ui);
void cmdOnOff_Click(Surface& ui);
void chkMoney_Click(Surface& ui);
void cboStuff_Click(Surface& ui);
void cboStuff_Change(Surface& ui);
void cmdClones_Click(Surface& ui);
void cmdPoyozos_Click(Surface& ui);
void lstPortal_Click(Surface& ui);

// Tab strips: show the selected tab's page, park the others; Ctrl+Tab steps on and wraps.
inline constexpr int kParkedLeft = -20000;
inline constexpr int kTabKey = 9;
inline constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;
void OnTabClick(Surface& ui, Ctl strip);
void OnTabKeyDown(Surface& ui, Ctl strip, int keyCode, int shift);

// The scrolling caption: the next left edge after one timer tick.
inline constexpr int kScrollInterval = 50;  // milliseconds
int tmrScroll_Timer(int left);

// Where the portal pictures stand when shown or hidden.
inline constexpr int kPortalShownLeft = 360;

}  // namespace valdane::ui
