/*
 * Builds the text names of controls from the kControls table: element names for the window and
 * command line, lookup by name, and the labels used in messages and for assistive technology.
 */
#include "ui/Controls.h"

#include "ui/ControlStore.h"
#include "ui/Strips.h"
#include "ui/Texts.h"

namespace valdane::ui {

namespace {

// An array element gets its index appended, as in "txtHPL[2]". A single control's name stands
// alone whatever i is.
std::string MakeElementName(Ctl c, int i)
{
    std::string name(Info(c).name);
    if (IsArray(c))
        name += "[" + std::to_string(i) + "]";
    return name;
}

}  // namespace

std::string ElementName(Ctl c, int i)
{
    // Every element's name made once: a dump names them all for every file.
    static const ControlStore<std::string> names = [] {
        ControlStore<std::string> out;
        for (const ControlInfo& info : kControls)
            for (int element : Elements(info.id))
                out.At(info.id, element) = MakeElementName(info.id, element);
        return out;
    }();
    // An invalid element has no slot in the store, and At would throw for it, so its name is built
    // on the spot instead.
    return ValidElement(c, i) ? names.At(c, i) : MakeElementName(c, i);
}

std::optional<Ctl> FindControl(std::string_view name)
{
    for (const ControlInfo& info : kControls)
        if (info.name == name)
            return info.id;
    return std::nullopt;
}

std::string Describe(Ctl c)
{
    const ControlInfo& info = Info(c);
    std::string text(info.label);
    if (!info.note.empty())
        text += " (" + std::string(info.note) + ")";
    return text;
}

std::string SpokenName(Ctl c, int i)
{
    const ControlInfo& info = Info(c);
    // A control without a label uses its caption. For example, chkItemArmor's padded "99/All
    // Armors       " is trimmed below to "99/All Armors".
    std::string name = info.label.empty() ? std::string(InitialCaption(c, i)) : Describe(c);
    std::erase(name, ':');
    // Blanks that only pad a caption to a printed width, and doubles left by the colon.
    std::string spoken;
    for (char ch : name)
        if (ch != ' ' || (!spoken.empty() && spoken.back() != ' '))
            spoken += ch;
    while (!spoken.empty() && spoken.back() == ' ')
        spoken.pop_back();
    // Controls on the character strip get TabOf's text as a prefix, because every character page
    // repeats the same labels.
    if (info.page.strip == Ctl::tbsOptions)
        spoken = std::string(TabOf(c, i)) + " " + spoken;
    return spoken;
}

}  // namespace valdane::ui
