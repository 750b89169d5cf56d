#include "gamedata/Fields.h"

#include <string>

#include "gamedata/CharacterTables.h"
#include "storage/Conversions.h"

namespace valdane::gamedata {

using storage::Outcome;

namespace {

// The control element a row shows in a region, and the codes its entries stand for.
struct Target
{
    Ctl ctl;
    int element;
    const CodeTable* codes;
};

Target Resolve(const Field& f, int element)
{
    if (f.ctl == kOwnWeaponList && f.conv == Conv::ListCode) {
        const auto slot = static_cast<std::size_t>(element);
        return {ui::kWeaponLists[slot], -1, &kWeaponCodes[slot]};
    }
    return {f.ctl, ui::IsArray(f.ctl) ? element : -1, f.codes};
}

bool IsRead(Conv conv)
{
    return conv != Conv::Grant && conv != Conv::Always;
}

int CaptionIndex(const ui::Surface& ui, const Target& t)
{
    const std::string caption = ui.Caption(t.ctl, t.element);
    const auto states = ui::Info(t.ctl).entries;
    for (std::size_t k = 0; k < states.size(); ++k)
        if (states[k] == caption)
            return static_cast<int>(k);
    return t.codes->other;
}

// A grant's values, each of the row's width, at consecutive offsets.
void PlanValues(const Field& f, std::uint32_t at, SavePlan& plan)
{
    for (std::size_t k = 0; k < f.values.size(); ++k) {
        const auto offset = at + static_cast<std::uint32_t>(k);
        if (f.width == Width::Word)
            plan.Int16(offset, f.values[k]);
        else
            plan.Byte(offset, f.values[k]);
    }
}

}  // namespace

Outcome ReadFields(storage::StateFile& file, std::uint32_t base, std::span<const Field> fields,
    FieldValues& values)
{
    values.assign(fields.size(), 0);
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const Field& f = fields[k];
        if (!IsRead(f.conv))
            continue;
        Outcome s;
        if (f.width == Width::Word && f.conv == Conv::WordText) {
            std::int16_t word = 0;
            s = file.GetInt16(base + f.offset, word);
            values[k] = static_cast<std::uint16_t>(word);
        } else {
            std::uint8_t byte = 0;  // a switch's byte: the one after it is only ever cleared
            s = file.GetByte(base + f.offset, byte);
            values[k] = byte;
        }
        if (!s)
            return s;
    }
    return {};
}

void ShowFields(
    ui::Surface& ui, int element, std::span<const Field> fields, const FieldValues& values)
{
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (!IsRead(fields[k].conv))
            continue;
        const Target t = Resolve(fields[k], element);
        const std::uint16_t value = values[k];
        switch (fields[k].conv) {
        case Conv::ByteText:
            ui.SetText(t.ctl, t.element, std::to_string(value));
            break;
        case Conv::WordText:
            ui.SetText(t.ctl, t.element,
                std::to_string(storage::WordToUnsigned(static_cast<std::int16_t>(value))));
            break;
        case Conv::ListCode: {
            // Indices come from the code tables, which fit the lists by construction.
            [[maybe_unused]] const bool accepted = ui.SetListIndex(
                t.ctl, t.element, IndexForCode(*t.codes, value).value_or(t.codes->other));
            break;
        }
        case Conv::Switch: {
            const int state = IndexForCode(*t.codes, value).value_or(t.codes->other);
            ui.SetCaption(
                t.ctl, t.element, ui::Info(t.ctl).entries[static_cast<std::size_t>(state)]);
            break;
        }
        case Conv::Grant:
        case Conv::Always:
            break;
        }
    }
}

void PlanFields(const ui::Surface& ui, int element, std::uint32_t base,
    std::span<const Field> fields, Pass pass, SavePlan& plan)
{
    for (const Field& f : fields) {
        if ((f.conv == Conv::WordText) != (pass == Pass::Words))
            continue;
        const std::uint32_t at = base + f.offset;
        if (f.conv == Conv::Always) {
            PlanValues(f, at, plan);
            continue;
        }
        const Target t = Resolve(f, element);
        switch (f.conv) {
        case Conv::ByteText:
            plan.ByteFromText(ui, t.ctl, t.element, at);
            break;
        case Conv::WordText:
            plan.WordFromText(ui, t.ctl, t.element, at);
            break;
        case Conv::ListCode:
            // No selection, or an entry that stands for no code, keeps the stored byte.
            if (const auto code = CodeForIndex(*t.codes, ui.ListIndex(t.ctl, t.element)))
                plan.Byte(at, *code);
            break;
        case Conv::Switch:
            if (const auto code = CodeForIndex(*t.codes, CaptionIndex(ui, t)))
                plan.Int16(at, *code);
            break;
        case Conv::Grant:
            if (ui.CheckValue(t.ctl, t.element) == 1)
                PlanValues(f, at, plan);
            break;
        case Conv::Always:
            break;
        }
    }
}

}  // namespace valdane::gamedata
