/*
 * Finds which control elements a save would write by running PlanSave against a Surface that
 * records reads instead of the real window. The recorder forwards value getters to the window and
 * drops every setter, message and busy change. Planning through it therefore changes nothing on
 * screen. ControlsTheSaveReads returns the elements in the order they were first read.
 */
#include <algorithm>

#include "workflow/Workflow.h"

namespace valdane::workflow {

namespace {

// Passes every read on to the real window and notes which control elements were read; the save
// plan reads a control exactly when the save will write what it holds.
class ReadRecorder : public ui::Surface
{
public:
    explicit ReadRecorder(const ui::Surface& window)
        : m_window(window)
    { }
    // Returns a copy, so the recorder can still be read from afterwards.
    std::vector<ControlElement> Reads() const { return m_reads; }

    int Left(ui::Ctl c, int i) const override { return m_window.Left(c, i); }
    void SetLeft(ui::Ctl, int, int) override { }
    bool Enabled(ui::Ctl c, int i) const override { return m_window.Enabled(c, i); }
    void SetEnabled(ui::Ctl, int, bool) override { }
    int TabCount(ui::Ctl strip) const override { return m_window.TabCount(strip); }
    void ShowMessage(const ui::Message&) override { }
    // Any changed-file question is answered Cancel without showing anything.
    ui::ChangedFileAnswer AskChangedFile(const std::string&) override
    {
        return ui::ChangedFileAnswer::Cancel;
    }
    void SetBusy(bool) override { }

protected:
    std::string GetText(ui::Ctl c, int i) const override { return Note(c, i).Text(c, i); }
    void PutText(ui::Ctl, int, std::string_view) override { }
    int GetListIndex(ui::Ctl c, int i) const override { return Note(c, i).ListIndex(c, i); }
    void PutListIndex(ui::Ctl, int, int) override { }
    int GetCheckValue(ui::Ctl c, int i) const override { return Note(c, i).CheckValue(c, i); }
    void PutCheckValue(ui::Ctl, int, int) override { }
    std::string GetCaption(ui::Ctl c, int i) const override { return Note(c, i).Caption(c, i); }
    void PutCaption(ui::Ctl, int, std::string_view) override { }
    // Left, Enabled, TabCount and the selected tab are passed through without being noted. Only
    // reads of text, list index, check value and caption count as written elements.
    int GetSelectedTab(ui::Ctl strip) const override { return m_window.SelectedTab(strip); }
    void PutSelectedTab(ui::Ctl, int) override { }

private:
    // Notes each control and element pair once, keeping first-read order. It is const and changes
    // the mutable m_reads so that the const getters can record their reads.
    const ui::Surface& Note(ui::Ctl c, int i) const
    {
        const ControlElement e{c, i};
        if (std::find(m_reads.begin(), m_reads.end(), e) == m_reads.end())
            m_reads.push_back(e);
        return m_window;
    }

    const ui::Surface& m_window;
    mutable std::vector<ControlElement> m_reads;
};

}  // namespace

std::vector<ControlElement> ControlsTheSaveReads(const ui::Surface& ui, const Process& process)
{
    ReadRecorder recorder(ui);
    // The early flag is dropped. An early plan stops after the slot bytes, so fewer elements are
    // reported in that case.
    bool early = false;
    (void)PlanSave(recorder, process, early);
    return recorder.Reads();
}

}  // namespace valdane::workflow
