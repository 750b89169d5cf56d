#include "ui/Surface.h"

namespace valdane::ui {

void Surface::SetText(Ctl c, int i, std::string_view text)
{
    // Setting the same text again raises no change, which is what ends a rule's rewrite.
    if (GetText(c, i) == text)
        return;
    PutText(c, i, text);
    RaiseTextChanged(c, i);
}

void Surface::ShowStartUpValue(Ctl c, int i)
{
    switch (Info(c).kind) {
    case Kind::Text:
    case Kind::ReadOnly:
        PutText(c, i, InitialText(c));
        break;
    case Kind::List:
        PutListIndex(c, i, -1);
        break;
    case Kind::Check:
        PutCheckValue(c, i, 0);
        break;
    case Kind::Switch:
    case Kind::Button:
        PutCaption(c, i, InitialCaption(c, i));
        break;
    default:
        break;
    }
}

bool Surface::SetListIndex(Ctl c, int i, int index)
{
    const auto count = static_cast<int>(Info(c).entries.size());
    if (index < -1 || index >= count)
        return false;
    PutListIndex(c, i, index);
    RaiseClick(c, i);
    return true;
}

void Surface::SetCheckValue(Ctl c, int i, int value)
{
    value = value != 0 ? 1 : 0;
    if (GetCheckValue(c, i) == value)
        return;
    PutCheckValue(c, i, value);
    RaiseClick(c, i);
}

void Surface::SelectTab(Ctl strip, int tab)
{
    if (tab < 1 || tab > TabCount(strip) || tab == GetSelectedTab(strip))
        return;
    PutSelectedTab(strip, tab);
    RaiseClick(strip, -1);
}

void Surface::RaiseTextChanged(Ctl c, int i)
{
    if (m_events.textChanged)
        m_events.textChanged(*this, c, i);
}

void Surface::RaiseClick(Ctl c, int i)
{
    if (m_events.click)
        m_events.click(*this, c, i);
}

void Surface::RaiseKeyDown(Ctl strip, int keyCode, int shift)
{
    if (m_events.keyDown)
        m_events.keyDown(*this, strip, keyCode, shift);
}

}  // namespace valdane::ui
