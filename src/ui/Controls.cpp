#include "ui/Controls.h"

#include "ui/Texts.h"

namespace valdane::ui {

std::string ElementName(Ctl c, int i)
{
    std::string name(Info(c).name);
    if (IsArray(c))
        name += "[" + std::to_string(i) + "]";
    return name;
}

std::optional<Ctl> FindControl(std::string_view name)
{
    for (const ControlInfo& info : kControls)
        if (info.name == name)
            return info.id;
    return std::nullopt;
}

std::string_view InitialText(Ctl c)
{
    return c == Ctl::txtEpoch ? kEpochHelpText : std::string_view{};
}

std::string_view InitialCaption(Ctl c, int i)
{
    switch (c) {
    case Ctl::cmdAR:
        return kDisabled;
    case Ctl::cmdEpoch:
    case Ctl::cmdOnOff:
        return kOff;
    case Ctl::chkExp:
        return kExpCaption;
    case Ctl::chkTechs:
        return kTechsCaptions[static_cast<std::size_t>(i)];
    case Ctl::chk3DTechs:
        return k3DTechsCaption;
    case Ctl::chkItemWeapon:
        return kItemWeaponCaption;
    case Ctl::chkItemHelmet:
        return kItemHelmetCaption;
    case Ctl::chkItemArmor:
        return kItemArmorCaption;
    case Ctl::chkItemAcc:
        return kItemAccCaption;
    case Ctl::chkItemGood:
        return kItemGoodCaption;
    case Ctl::chkPoyozos:
        return kPoyozosCheckCaption;
    case Ctl::chkClones:
        return kClonesCheckCaption;
    case Ctl::cmdClones:
        return kClonesButtonCaption;
    case Ctl::cmdPoyozos:
        return kPoyozosButtonCaption;
    default:
        return {};
    }
}

}  // namespace valdane::ui
