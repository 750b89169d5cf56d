#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "FuzzChecks.h"
#include "StateInput.h"
#include "storage/Conversions.h"
#include "storage/StateFile.h"
#include "ui/Handlers.h"
#include "ui/HeadlessSurface.h"
#include "ui/InputRules.h"
#include "ui/SavedValues.h"
#include "ui/Strips.h"
#include "ui/Texts.h"

namespace valdane::fuzz {

using ui::Ctl;
using ui::Kind;
using workflow::LoadResult;
using workflow::SaveResult;
using File = std::optional<std::vector<std::uint8_t>>;  // nullopt: no file at the path
using Stat = struct ::stat;

namespace {

// The target byte picks modulo the number of candidates, so every byte names one.
const Element& Target(const Edit& e)
{
    const auto targets = EditTargets(e.op);
    return targets[e.target % targets.size()];
}

File ReadFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    Stat st{};
    std::vector<std::uint8_t> bytes;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
    }
    ::close(fd);
    return bytes;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && ok;
}

std::string Hex(long offset)
{
    return "0x" + storage::ToHex(static_cast<std::uint64_t>(offset));
}

std::string MakeText(TextKind kind, std::uint16_t v)
{
    static constexpr const char* kLetters[] = {"abc", "x", "1G", "junk", "O", "-", "."};
    static constexpr const char* kHuge[]
        = {"4294967296", "99999999999999999999", "1e400", "65536", "256", "1D308", "&HFFFFFFFFF"};
    static constexpr const char* kFractions[]
        = {".5", ".4999", ".5000001", ".50", ".", ".75", ".0"};
    static constexpr const char* kBlanks[]
        = {" ", "\t", " 12 ", "1 2", "\t7", "\n", "3\n", " 2.5 "};
    static constexpr const char* kExponents[]
        = {"1E2", "2.5D1", "1e-5", "3e", "1E+2", "1e-400", "2d2"};
    const std::string n = std::to_string(v);
    switch (kind) {
    case TextKind::Empty:
        return "";
    case TextKind::Letters:
        return kLetters[v % std::size(kLetters)];
    case TextKind::Negative:
        return "-" + n;
    case TextKind::Huge:
        return v % 2 ? std::to_string(65536u + v) : kHuge[v % std::size(kHuge)];
    case TextKind::Fraction:
        return std::to_string(v % 300) + kFractions[v % std::size(kFractions)];
    case TextKind::Blanks:
        return kBlanks[v % std::size(kBlanks)];
    case TextKind::Byte:
        return std::to_string(v % 256);
    case TextKind::Word:
        return n;
    case TextKind::HexOctal:
        return (v % 3 == 0 ? "&O" : v % 3 == 1 ? "&H" : "&h") + storage::ToHex(v);
    case TextKind::Exponent:
        return kExponents[v % std::size(kExponents)];
    case TextKind::LeadingZeros:
        return "000" + std::to_string(v % 300);
    case TextKind::Signed:
        return "+" + std::to_string(v % 300);
    case TextKind::Count:
        break;
    }
    return n;
}

// One editor window on one file, with the promises checked after every step.
class Run
{
public:
    explicit Run(std::string path)
        : m_path(std::move(path))
    { }

    const std::string& Failure() const { return m_failure; }
    void Load();
    SaveResult Save();
    void Apply(const Edit& e);
    void Finish();

private:
    bool Expect(bool ok, std::string_view what)
    {
        if (!ok && m_failure.empty())
            m_failure = m_step + ": " + std::string(what);
        return ok;
    }
    std::size_t Mark() const { return m_ui.BusyChanges().size(); }
    void ExpectPointerReleased(std::size_t from);
    void ExpectMessages(std::size_t from, std::string_view title, std::size_t count);
    void ExpectOwnedChanges(const File& before, const File& after, const std::vector<bool>& owned);
    void TypeInto(const Element& e, const std::string& text);
    void PickList(const Edit& e);
    void SelectTab(const Edit& e);
    void ChangeOnDisk(const Edit& e);

    std::string m_path;
    ui::HeadlessSurface m_ui;
    workflow::Process m_process;
    // Another program changed the file since the editor last read or wrote it: only then may a save
    // ask whether to overwrite it.
    bool m_changedBehind = false;
    std::string m_step = "load";
    std::string m_failure;
};

void Run::ExpectPointerReleased(std::size_t from)
{
    const auto& changes = m_ui.BusyChanges();
    for (std::size_t k = from; k < changes.size(); ++k)
        if (!Expect(changes[k] == ((k - from) % 2 == 0),
                "the busy pointer was set twice or released twice"))
            return;
    Expect(changes.size() == from || !changes.back(), "the busy pointer was left on");
}

void Run::ExpectMessages(std::size_t from, std::string_view title, std::size_t count)
{
    const auto& messages = m_ui.Messages();
    if (count != std::size_t(-1))
        Expect(messages.size() - from == count, "wrong number of messages");
    for (std::size_t k = from; k < messages.size(); ++k)
        Expect(messages[k].title == title,
            "unexpected message \"" + messages[k].title + "\": " + messages[k].text);
}

void Run::ExpectOwnedChanges(const File& before, const File& after, const std::vector<bool>& owned)
{
    if (!Expect(before && after && after->size() == before->size(),
            "the save changed the file's length"))
        return;
    // Block by block: most of a file is never written, and memcmp keeps that part cheap.
    constexpr std::size_t kBlock = 4096;
    const std::size_t size = after->size();
    for (std::size_t start = 0; start < size; start += kBlock) {
        const std::size_t n = std::min(kBlock, size - start);
        if (std::memcmp(after->data() + start, before->data() + start, n) == 0)
            continue;
        for (std::size_t i = start; i < start + n; ++i)
            if ((*after)[i] != (*before)[i] && !(i < owned.size() && owned[i])) {
                Expect(false,
                    "the save changed the byte at " + Hex(static_cast<long>(i))
                        + ", which it does not own");
                return;
            }
    }
}

void Run::Load()
{
    const File before = ReadFile(m_path);
    const bool usable = before && before->size() >= storage::kMinimumSize;
    // Only a load that fails must leave the window as it was.
    const auto window = usable ? std::vector<std::string>() : WindowDump(m_ui);
    const std::string current = m_process.currentFile;
    const std::size_t busy = Mark(), messages = m_ui.Messages().size();
    const LoadResult result = workflow::LoadStateFile(m_ui, m_process, m_path);
    Expect(ReadFile(m_path) == before, "the load changed the file");
    ExpectPointerReleased(busy);
    if (result == LoadResult::Loaded) {
        Expect(usable, "a file that is no save state loaded");
        const auto flagged
            = std::count(m_process.NameFaceChanged.begin(), m_process.NameFaceChanged.end(), true);
        ExpectMessages(messages, ui::kNoticeTitle, static_cast<std::size_t>(flagged));
        m_changedBehind = false;
        return;
    }
    Expect(result == LoadResult::Failed, "a load ended without a result");
    Expect(!usable, "a save state failed to load");
    ExpectMessages(messages, workflow::kOpenFailedTitle, 1);
    Expect(WindowDump(m_ui) == window, "a failed load changed the window");
    Expect(m_process.currentFile == current, "a failed load changed the current file");
}

SaveResult Run::Save()
{
    const File before = ReadFile(m_path);
    const auto owned = OwnedOffsets(m_ui, m_process);
    const auto window = WindowDump(m_ui);
    const bool early = m_process.NameFaceChanged.back();
    const std::size_t busy = Mark(), messages = m_ui.Messages().size();
    const int questions = m_ui.ChangedFileQuestions();
    const SaveResult result = workflow::SaveStateFile(m_ui, m_process, m_path);
    const File after = ReadFile(m_path);
    ExpectPointerReleased(busy);
    const int asked = m_ui.ChangedFileQuestions() - questions;
    if (!m_changedBehind)
        Expect(asked == 0, "the save asked about a change the editor made itself");
    const bool usable = before && before->size() >= storage::kMinimumSize;
    switch (result) {
    case SaveResult::Saved:
    case SaveResult::SavedEarly:
        Expect(usable, "a file that is no save state was saved");
        Expect((result == SaveResult::SavedEarly) == early,
            "the save ended early, or not, against the seventh record");
        ExpectOwnedChanges(before, after, owned);
        if (result == SaveResult::Saved)
            ExpectMessages(messages, ui::kNoticeTitle, std::size_t(-1));
        else
            Expect(WindowDump(m_ui) == window && m_ui.Messages().size() == messages,
                "an early save changed the window");
        m_changedBehind = false;
        return result;
    case SaveResult::Refused:
        ExpectMessages(messages, workflow::kCannotSaveTitle, 1);
        Expect(asked == 0, "a refused save asked a question");
        break;
    case SaveResult::Failed:
        Expect(!usable, "the save of a save state failed");
        ExpectMessages(messages, workflow::kSaveFailedTitle, 1);
        break;
    case SaveResult::Cancelled:
        Expect(asked == 1, "a save was cancelled without a question");
        break;
    case SaveResult::Reloaded:
        Expect(asked == 1, "a save reloaded without a question");
        m_changedBehind = false;
        Expect(after == before, "a save that reloaded changed the file");
        return result;
    case SaveResult::NoFile:
        Expect(false, "a save with a file name did nothing");
        break;
    }
    Expect(after == before, "a save that did not complete changed the file");
    Expect(WindowDump(m_ui) == window, "a save that did not complete changed the window");
    return result;
}

void Run::TypeInto(const Element& e, const std::string& text)
{
    m_step = "type \"" + text + "\" into " + ui::ElementName(e.ctl, e.index);
    const std::string before = m_ui.Text(e.ctl, e.index);
    m_ui.SetText(e.ctl, e.index, text);
    const std::string shown = m_ui.Text(e.ctl, e.index);
    // The same text again is no change, so no rule runs (a field starts empty).
    if (text == before) {
        Expect(shown == before, "typing the same text changed the field");
        return;
    }
    switch (ui::RuleOf(e.ctl)) {
    case ui::Rule::Byte:
        Expect(IsPlainByte(shown), "a byte field shows \"" + shown + "\"");
        break;
    case ui::Rule::UpperBound:
        Expect(
            shown == (storage::Compare(storage::LeadingNumber(text), 65535) > 0 ? "65535" : text),
            "a race score shows \"" + shown + "\"");
        break;
    case ui::Rule::None:
        Expect(shown == text, "a field without a rule changed its text to \"" + shown + "\"");
        break;
    }
}

void Run::PickList(const Edit& e)
{
    const Element& list = Target(e);
    const int count = static_cast<int>(ui::Info(list.ctl).entries.size());
    static constexpr int kExtremes[] = {INT32_MIN, INT32_MAX, -2, 0, 1, 1000};
    int index = e.arg % (count + 6) - 3;
    if (e.arg >= 250)
        index = e.arg == 253 ? count : e.arg == 254 ? count + 1 : kExtremes[(e.arg - 250) % 6];
    m_step = "pick " + std::to_string(index) + " in " + ui::ElementName(list.ctl, list.index);
    const int before = m_ui.ListIndex(list.ctl, list.index);
    const bool fits = index >= -1 && index < count;
    Expect(m_ui.SetListIndex(list.ctl, list.index, index) == fits,
        "a list took an index it does not have, or refused one it has");
    Expect(m_ui.ListIndex(list.ctl, list.index) == (fits ? index : before),
        "the list shows the wrong entry");
}

void Run::SelectTab(const Edit& e)
{
    const Ctl strip = Target(e).ctl;
    const int count = m_ui.TabCount(strip);
    const int tab = e.arg % (count + 3) - 1;
    m_step = "select tab " + std::to_string(tab) + " of " + std::string(ui::Info(strip).name);
    const int before = m_ui.SelectedTab(strip);
    m_ui.SelectTab(strip, tab);
    const bool fits = tab >= 1 && tab <= count;
    Expect(m_ui.SelectedTab(strip) == (fits ? tab : before), "the strip selected the wrong tab");
    if (fits && tab != before)
        for (int page = 0; page < count; ++page)
            Expect(m_ui.Enabled(ui::StripOf(strip).pages, page) == (page == tab - 1),
                "a page other than the selected one is enabled");
}

void Run::ChangeOnDisk(const Edit& e)
{
    File file = ReadFile(m_path);
    const auto kind = static_cast<DiskChange>(e.arg % static_cast<int>(DiskChange::Count));
    m_step = "another program changes the file (" + std::to_string(static_cast<int>(kind)) + ")";
    if (!file || file->empty())
        return;
    const std::size_t where = ((std::size_t(e.target) << 16) | e.value) % file->size();
    bool done = false;
    switch (kind) {
    case DiskChange::FlipByte:
        (*file)[where] ^= static_cast<std::uint8_t>(e.value >> 8 | 1);
        done = WriteFile(m_path, *file);
        break;
    case DiskChange::Shorten:
        done = ::truncate(m_path.c_str(), static_cast<off_t>(where)) == 0;
        break;
    case DiskChange::Delete:
        done = ::unlink(m_path.c_str()) == 0;
        break;
    case DiskChange::Count:
        break;
    }
    if (!done)
        throw std::runtime_error("cannot change " + m_path + " for the fuzz run");
    m_changedBehind = true;
}

void Run::Apply(const Edit& e)
{
    switch (e.op) {
    case Op::TypeText:
        TypeInto(Target(e),
            MakeText(static_cast<TextKind>(e.arg % static_cast<int>(TextKind::Count)), e.value));
        break;
    case Op::TypeRaw:
        TypeInto(Target(e), e.raw);
        break;
    case Op::PickList:
        PickList(e);
        break;
    case Op::Tick: {
        const Element& box = Target(e);
        const int value = e.arg % 3;
        m_step = "tick " + ui::ElementName(box.ctl, box.index) + " " + std::to_string(value);
        m_ui.SetCheckValue(box.ctl, box.index, value);
        Expect(m_ui.CheckValue(box.ctl, box.index) == (value != 0),
            "the check box holds the wrong value");
        break;
    }
    case Op::Press: {
        const Element& button = Target(e);
        m_step = "press " + ui::ElementName(button.ctl, button.index);
        const std::string before = m_ui.Caption(button.ctl, button.index);
        m_ui.Press(button.ctl, button.index);
        const auto states = ui::Info(button.ctl).entries;
        const std::string after = m_ui.Caption(button.ctl, button.index);
        if (ui::Info(button.ctl).kind == Kind::Switch)
            Expect(after != before && (after == states[0] || after == states[1]),
                "a switch shows \"" + after + "\"");
        break;
    }
    case Op::SelectTab:
        SelectTab(e);
        break;
    case Op::ChangeOnDisk:
        ChangeOnDisk(e);
        break;
    case Op::Save:
        m_step = "save";
        Save();
        break;
    case Op::Load:
        m_step = "load";
        Load();
        break;
    case Op::Answer:
        m_ui.SetChangedFileAnswer(static_cast<ui::ChangedFileAnswer>(e.arg % 3));
        break;
    case Op::Count:
        break;
    }
}

void Run::Finish()
{
    m_step = "final save";
    const SaveResult first = Save();
    if (!m_failure.empty() || (first != SaveResult::Saved && first != SaveResult::SavedEarly))
        return;
    // Saving again without an edit is accepted, and after that the file has settled: a reload shows
    // what was written, so a third save writes the same bytes again.
    m_step = "second save";
    const SaveResult second = Save();
    Expect(second == SaveResult::Saved || second == SaveResult::SavedEarly,
        "a save right after a save was not accepted");
    const File settled = ReadFile(m_path);
    m_step = "third save";
    Save();
    Expect(ReadFile(m_path) == settled, "a third save without edits changed the file");
}

}  // namespace

std::vector<std::string> WindowDump(const ui::Surface& ui)
{
    std::vector<std::string> out;
    for (const ui::ElementValue& v : ui::SavedValues(ui))
        out.push_back(ui::ElementName(v.ctl, v.element) + "=" + ui::ToText(v.value));
    return out;
}

std::string CheckStateInput(std::span<const std::uint8_t> data, const std::string& dir)
{
    const StateInput input = DecodeStateInput(data);
    const std::string path = dir + "/state.zs1";
    if (!WriteFile(path, input.file))
        throw std::runtime_error("cannot write " + path + " for the fuzz run");
    Run run(path);
    run.Load();
    for (const Edit& e : input.edits) {
        if (!run.Failure().empty())
            break;
        run.Apply(e);
    }
    if (run.Failure().empty())
        run.Finish();
    return run.Failure();
}

}  // namespace valdane::fuzz
