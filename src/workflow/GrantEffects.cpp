/*
 * Finds the bytes that the set grants add to a save. It plans the save twice, once on the window
 * and once on a WithoutGrants view of it, and keeps the offsets where the two results differ.
 * WouldChangeFile then reads those offsets from the current file to tell whether writing them
 * would alter anything.
 */
#include "workflow/GrantEffects.h"

#include <map>

#include "ui/Texts.h"

namespace valdane::workflow {

namespace {

// The window as it would be with every grant cleared; the rest passes through.
class WithoutGrants : public ui::Surface
{
public:
    explicit WithoutGrants(const ui::Surface& window)
        : m_window(window)
    { }

    int Left(ui::Ctl c, int i) const override { return m_window.Left(c, i); }
    // Each write overridden here is dropped, so a plan drawn through this view does not put values
    // into the real window.
    void SetLeft(ui::Ctl, int, int) override { }
    bool Enabled(ui::Ctl c, int i) const override { return m_window.Enabled(c, i); }
    void SetEnabled(ui::Ctl, int, bool) override { }
    int TabCount(ui::Ctl strip) const override { return m_window.TabCount(strip); }
    void ShowMessage(const ui::Message&) override { }
    ui::ChangedFileAnswer AskChangedFile(const std::string&) override
    {
        return ui::ChangedFileAnswer::Cancel;
    }
    void SetBusy(bool) override { }

protected:
    std::string GetText(ui::Ctl c, int i) const override { return m_window.Text(c, i); }
    void PutText(ui::Ctl, int, std::string_view) override { }
    int GetListIndex(ui::Ctl c, int i) const override { return m_window.ListIndex(c, i); }
    void PutListIndex(ui::Ctl, int, int) override { }
    // Every check box reads 0, so each check-box grant counts as cleared.
    int GetCheckValue(ui::Ctl, int) const override { return 0; }
    void PutCheckValue(ui::Ctl, int, int) override { }
    std::string GetCaption(ui::Ctl c, int i) const override
    {
        // The cmdOnOff switch reads kOff, so list blanking counts as cleared; other captions pass
        // through unchanged.
        return c == ui::Ctl::cmdOnOff ? std::string(ui::kOff) : m_window.Caption(c, i);
    }
    void PutCaption(ui::Ctl, int, std::string_view) override { }
    int GetSelectedTab(ui::Ctl strip) const override { return m_window.SelectedTab(strip); }
    void PutSelectedTab(ui::Ctl, int) override { }

private:
    const ui::Surface& m_window;
};

// What every byte a plan writes holds once it is done: later writes win.
std::map<std::uint32_t, std::uint8_t> Result(const gamedata::SavePlan& plan)
{
    std::map<std::uint32_t, std::uint8_t> bytes;
    for (const gamedata::Write& w : plan.Bytes()) {
        if (w.kind == gamedata::Write::Kind::Byte) {
            bytes[w.offset] = static_cast<std::uint8_t>(w.value);
        } else if (w.kind == gamedata::Write::Kind::Int16) {
            // Int16 and word writes go low byte first: the value 0x1234 at offset 100 leaves 0x34
            // at 100 and 0x12 at 101.
            bytes[w.offset] = static_cast<std::uint8_t>(w.value);
            bytes[w.offset + 1] = static_cast<std::uint8_t>(w.value >> 8);
        }
    }
    // Word writes are applied after all Bytes() entries, so at a shared offset the word write
    // wins.
    for (const gamedata::WordWrite& w : plan.Words()) {
        bytes[w.offset] = static_cast<std::uint8_t>(w.value);
        bytes[w.offset + 1] = static_cast<std::uint8_t>(w.value >> 8);
    }
    return bytes;
}

}  // namespace

std::vector<GrantByte> GrantWrites(const ui::Surface& ui, const Process& process)
{
    bool early = false;
    const auto with = Result(PlanSave(ui, process, early));
    const auto without = Result(PlanSave(WithoutGrants(ui), process, early));
    std::vector<GrantByte> writes;
    for (const auto& [offset, value] : with)
        if (const auto other = without.find(offset);
            other == without.end() || other->second != value)
            writes.push_back({offset, value});
    return writes;
}

std::optional<bool> WouldChangeFile(const std::vector<GrantByte>& writes, const Process& process)
{
    if (writes.empty())
        return false;
    storage::StateFile file(*process.files);
    // A decoded state's plain bytes, kept from the load, spare decompressing it again.
    if (process.decoded)
        file.Expect(*process.decoded);
    std::vector<std::uint32_t> offsets;
    for (const GrantByte& w : writes)
        offsets.push_back(w.offset);
    std::vector<std::uint8_t> values;
    // A failure to open or read gives nullopt. ReadOffsets reads one span from the first offset to
    // the last, which relies on the writes coming in the map's ascending offset order.
    if (!file.Open(process.currentFile, storage::Access::Read)
        || !ReadOffsets(file, offsets, values))
        return std::nullopt;
    (void)file.Close();
    for (std::size_t k = 0; k < writes.size(); ++k)
        if (values[k] != writes[k].value)
            return true;
    return false;
}

}  // namespace valdane::workflow
