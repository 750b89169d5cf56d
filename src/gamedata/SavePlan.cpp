#include "gamedata/SavePlan.h"

#include "gamedata/WorldState.h"
#include "storage/Conversions.h"
#include "ui/Strips.h"

namespace valdane::gamedata {

void SavePlan::ByteFromText(const ui::Surface& ui, ui::Ctl c, int i, std::uint32_t offset)
{
    const std::string text = ui.Text(c, i);
    if (const auto value = storage::ParseFieldNumber(text, 0xFF))
        Byte(offset, static_cast<int>(*value));
    else
        m_problems.push_back({c, i, text, 0xFF});
}

void SavePlan::WordFromText(const ui::Surface& ui, ui::Ctl c, int i, std::uint32_t offset)
{
    std::string text = ui.Text(c, i);
    if (storage::ParseFieldNumber(text, 0xFFFF))
        m_words.push_back({offset, std::move(text)});
    else
        m_problems.push_back({c, i, std::move(text), 0xFFFF});
}

std::string Describe(const Problem& problem)
{
    const std::string tab(ui::TabOf(problem.ctl, problem.element));
    return "On the \"" + tab + "\" tab, \"" + ui::Describe(problem.ctl) + "\" holds \""
        + problem.text + "\", which is not a whole number from 0 to " + std::to_string(problem.max)
        + ".\nNothing was saved; the file is unchanged.";
}

storage::Status WriteBytes(storage::StateFile& file, const std::vector<Write>& writes)
{
    for (const Write& w : writes) {
        storage::Status status;
        switch (w.kind) {
        case Write::Kind::Byte:
            status = file.PutByte(w.offset, static_cast<std::uint8_t>(w.value));
            break;
        case Write::Kind::Int16:
            status = file.PutInt16(w.offset, static_cast<std::int16_t>(w.value));
            break;
        case Write::Kind::Epoch:
            status = CopyEpoch(file);
            break;
        }
        if (!status)
            return status;
    }
    return {};
}

}  // namespace valdane::gamedata
