#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <xxhash.h>

#include "FuzzChecks.h"
#include "StateInput.h"
#include "StateView.h"
#include "handlers/Handlers.h"
#include "headless/HeadlessSurface.h"
#include "storage/Conversions.h"
#include "storage/StateCodec.h"
#include "storage/StateFile.h"
#include "support/StateFixture.h"
#include "support/TestFileSystems.h"
#include "ui/InputRules.h"
#include "ui/SavedValues.h"
#include "ui/Strips.h"
#include "ui/Texts.h"

namespace valdane::fuzz {

using storage::OpenMode;
using ui::Ctl;
using ui::Kind;
using workflow::LoadResult;
using workflow::SaveResult;

namespace {

// The one file of a run, in memory. Permissions no file is created with, so that a replaced file
// that did not take the old one's shows.
const std::string kPath = "/saves/state.zs1";
constexpr std::uint32_t kPermissions = 0640;

// The target byte picks modulo the number of candidates, so every byte names one.
const Element& Target(const Edit& e)
{
    const auto targets = EditTargets(e.op);
    return targets[e.target % targets.size()];
}

std::string Hex(std::uint64_t offset)
{
    return "0x" + storage::ToHex(offset);
}

// The file as a step found it. The run keeps two and reuses their memory from input to input, since
// a fresh buffer of a file's size costs more than the copy.
struct File
{
    bool exists = false;
    std::vector<std::uint8_t> bytes;
};
struct Copies
{
    File before;  // before a load or save
    File settled;  // after the second save
};

// What one step asked of the file system.
struct Calls
{
    int opens = 0;
    int writableOpens = 0;  // for writing an existing file
    int creates = 0;
    int writesToFile = 0;  // through a descriptor of the state's own path
    int renames = 0;
};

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

// One editor window on one file in memory, with the promises checked after every step. The file
// system is watched through hooks, so a step is held to the calls it may make as well as to what
// it leaves in the file.
class Run
{
public:
    Run(fixture::MemoryFileSystem& files, Copies& copies);
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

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
    const std::vector<std::uint8_t>* Now() const;
    std::shared_ptr<const StateView> View();
    bool SameWindow(const ui::HeadlessSurface& before) const
    {
        return ui::SavedValues(before) == ui::SavedValues(m_ui);
    }
    void Keep(File& copy) const;
    bool Unchanged(const File& before) const;
    void ExpectPointerReleased(std::size_t from);
    void ExpectMessages(std::size_t from, std::string_view title, std::size_t count);
    void ExpectTidy();
    void ExpectOwnedChanges(const StateView& before, const StateView& after, const File& beforeFile,
        const std::vector<bool>& owned);
    void ExpectOwnedBytes(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after,
        std::uint64_t workRam, const std::vector<bool>& owned);
    void TypeInto(const Element& e, const std::string& text);
    void PickList(const Edit& e);
    void SelectTab(const Edit& e);
    void ChangeOnDisk(const Edit& e);

    fixture::MemoryFileSystem& m_files;
    Copies& m_copies;
    fixture::HookedFileSystem m_hooked;
    std::vector<int> m_fileDescriptors;  // open descriptors of the state's own path
    Calls m_calls;
    // The view of the file's content last worked out, and that content's size and hash: the file
    // mostly stays as it was from one step to the next, and a decoded view costs a decoding.
    std::shared_ptr<const StateView> m_view;
    std::pair<std::size_t, XXH64_hash_t> m_viewOf{};
    ui::HeadlessSurface m_ui;
    workflow::Process m_process;
    // Another program changed the file since the editor last read or wrote it: only then may a save
    // ask whether to overwrite it.
    bool m_changedBehind = false;
    std::string m_step = "load";
    std::string m_failure;
};

Run::Run(fixture::MemoryFileSystem& files, Copies& copies)
    : m_files(files)
    , m_copies(copies)
    , m_hooked(files)
{
    m_hooked.open = [this](const std::string& path, OpenMode mode) {
        ++m_calls.opens;
        m_calls.writableOpens += mode == OpenMode::ReadWrite;
        m_calls.creates += mode == OpenMode::CreateNew || mode == OpenMode::CreateUnnamed;
        const int fd = m_files.Open(path, mode);
        if (fd >= 0 && path == kPath)
            m_fileDescriptors.push_back(fd);
        return fd;
    };
    m_hooked.write = [this](int fd, const void* data, std::size_t size, std::uint64_t offset) {
        m_calls.writesToFile += std::count(m_fileDescriptors.begin(), m_fileDescriptors.end(), fd);
        return m_files.Write(fd, data, size, offset);
    };
    m_hooked.close = [this](int fd) {
        std::erase(m_fileDescriptors, fd);
        return m_files.Close(fd);
    };
    m_hooked.rename = [this](const std::string& from, const std::string& to) {
        ++m_calls.renames;
        return m_files.Rename(from, to);
    };
    // The new copy swapped in for the old one, in one step: a rename that keeps the old one.
    m_hooked.exchange = [this](const std::string& a, const std::string& b) {
        ++m_calls.renames;
        return m_files.Exchange(a, b);
    };
    m_process.files = &m_hooked;
}

const std::vector<std::uint8_t>* Run::Now() const
{
    return m_files.Exists(kPath) ? &m_files.Bytes(kPath) : nullptr;
}

std::shared_ptr<const StateView> Run::View()
{
    const auto* now = Now();
    const std::pair key = now ? std::pair{now->size(), XXH3_64bits(now->data(), now->size())}
                              : std::pair<std::size_t, XXH64_hash_t>{};
    if (!m_view || !now || key != m_viewOf) {
        m_view = std::make_shared<const StateView>(ViewOf(now));
        m_viewOf = key;
    }
    return m_view;
}

void Run::Keep(File& copy) const
{
    const auto* now = Now();
    copy.exists = now != nullptr;
    if (now)
        copy.bytes.assign(now->begin(), now->end());
}

bool Run::Unchanged(const File& before) const
{
    const auto* now = Now();
    return now ? before.exists && *now == before.bytes : !before.exists;
}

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

// After a load or save: no descriptor left open, no file created or left beside the state, and the
// state (when there is one) still has its permissions, replaced or not.
void Run::ExpectTidy()
{
    Expect(m_files.OpenDescriptors() == 0, "a file was left open");
    for (const std::string& path : m_files.Paths())
        Expect(path == kPath, "the file " + path + " was left behind");
    if (m_files.Exists(kPath))
        Expect(m_files.Permissions(kPath) == kPermissions, "the file lost its permissions");
}

// Every changed byte must be one the save owns; bytes holds the work RAM from workRam on.
void Run::ExpectOwnedBytes(std::span<const std::uint8_t> before,
    std::span<const std::uint8_t> after, std::uint64_t workRam, const std::vector<bool>& owned)
{
    // Block by block: most of a file is never written, and memcmp keeps that part cheap.
    constexpr std::size_t kBlock = 4096;
    const std::size_t size = after.size();
    for (std::size_t start = 0; start < size; start += kBlock) {
        const std::size_t n = std::min(kBlock, size - start);
        if (std::memcmp(after.data() + start, before.data() + start, n) == 0)
            continue;
        for (std::size_t i = start; i < start + n; ++i) {
            if (after[i] == before[i])
                continue;
            // The editor offset of byte i, when it lies at or past the start of the work RAM.
            const std::uint64_t offset = i + storage::kWorkRamStart - workRam;
            if (i + storage::kWorkRamStart < workRam || offset >= owned.size() || !owned[offset]) {
                Expect(false, "the save changed the byte at " + Hex(i) + ", which it does not own");
                return;
            }
        }
    }
}

void Run::ExpectOwnedChanges(const StateView& before, const StateView& after,
    const File& beforeFile, const std::vector<bool>& owned)
{
    using Form = StateView::Form;
    if (!Expect(after.form == before.form, "the save left a file the editor reads differently"))
        return;
    if (before.form == Form::InPlace) {
        // In place: the file's own bytes, its length unchanged, never a new file.
        Expect(m_calls.creates == 0 && m_calls.renames == 0,
            "a state read in place was written through a new file");
        const auto& now = m_files.Bytes(kPath);
        if (Expect(now.size() == beforeFile.bytes.size(), "the save changed the file's length"))
            ExpectOwnedBytes(beforeFile.bytes, now, before.workRam, owned);
        return;
    }
    // Decoded: written whole through a new file and renamed over the old one, never in place; the
    // plain bytes keep their form and length and change only where the save owns them.
    Expect(m_calls.writesToFile == 0, "a decoded state was written in place");
    Expect(m_calls.renames == 1 || Unchanged(beforeFile),
        "a decoded state changed without being replaced whole");
    Expect(after.format == before.format, "the save changed the state's format");
    if (Expect(after.plain.size() == before.plain.size(), "the save changed the state's length"))
        ExpectOwnedBytes(before.plain, after.plain, before.workRam, owned);
}

void Run::Load()
{
    File& before = m_copies.before;
    Keep(before);
    const bool usable = View()->form != StateView::Form::None;
    // Only a load that fails must leave the window as it was.
    const auto window = usable ? std::nullopt : std::optional<ui::HeadlessSurface>(m_ui);
    const std::string current = m_process.currentFile;
    const std::size_t busy = Mark(), messages = m_ui.Messages().size();
    m_calls = {};
    const LoadResult result = workflow::LoadStateFile(m_ui, m_process, kPath);
    Expect(Unchanged(before), "the load changed the file");
    Expect(m_calls.writableOpens == 0 && m_calls.creates == 0 && m_calls.renames == 0,
        "the load opened a file for writing or renamed one");
    ExpectTidy();
    ExpectPointerReleased(busy);
    if (result == LoadResult::Loaded) {
        Expect(usable, "a file that is no save state loaded");
        const auto flagged
            = std::count(m_process.NameFaceChanged.begin(), m_process.NameFaceChanged.end(), true);
        ExpectMessages(messages, ui::kNoticeTitle,
            static_cast<std::size_t>(flagged) + (m_process.unmarked ? 1 : 0));
        m_changedBehind = false;
        return;
    }
    Expect(result == LoadResult::Failed, "a load ended without a result");
    Expect(!usable, "a save state failed to load");
    ExpectMessages(messages, workflow::kOpenFailedTitle, 1);
    Expect(SameWindow(*window), "a failed load changed the window");
    Expect(m_process.currentFile == current, "a failed load changed the current file");
}

SaveResult Run::Save()
{
    File& before = m_copies.before;
    Keep(before);
    const auto view = View();
    const bool usable = view->form != StateView::Form::None;
    const auto owned = OwnedOffsets(m_ui, m_process);
    // A copy of the window, dumped only when a result says it must not have changed.
    const ui::HeadlessSurface window = m_ui;
    const bool early = m_process.NameFaceChanged.back();
    const std::size_t busy = Mark(), messages = m_ui.Messages().size();
    const int questions = m_ui.ChangedFileQuestions();
    m_calls = {};
    const SaveResult result = workflow::SaveStateFile(m_ui, m_process, kPath);
    ExpectTidy();
    ExpectPointerReleased(busy);
    const int asked = m_ui.ChangedFileQuestions() - questions;
    if (!m_changedBehind)
        Expect(asked == 0, "the save asked about a change the editor made itself");
    switch (result) {
    case SaveResult::Saved:
    case SaveResult::SavedEarly:
        Expect(usable, "a file that is no save state was saved");
        Expect((result == SaveResult::SavedEarly) == early,
            "the save ended early, or not, against the seventh record");
        if (Expect(m_files.Exists(kPath), "the save removed the file"))
            ExpectOwnedChanges(*view, *View(), before, owned);
        if (result == SaveResult::Saved)
            ExpectMessages(messages, ui::kNoticeTitle, std::size_t(-1));
        else
            Expect(SameWindow(window) && m_ui.Messages().size() == messages,
                "an early save changed the window");
        m_changedBehind = false;
        return result;
    case SaveResult::Refused:
        // It stops before it opens the file.
        Expect(m_calls.opens == 0, "a refused save opened the file");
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
        Expect(Unchanged(before), "a save that reloaded changed the file");
        return result;
    case SaveResult::NoFile:
        Expect(false, "a save with a file name did nothing");
        break;
    }
    Expect(Unchanged(before), "a save that did not complete changed the file");
    Expect(SameWindow(window), "a save that did not complete changed the window");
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
    const auto kind = static_cast<DiskChange>(e.arg % static_cast<int>(DiskChange::Count));
    m_step = "another program changes the file (" + std::to_string(static_cast<int>(kind)) + ")";
    if (!m_files.Exists(kPath) || m_files.Bytes(kPath).empty())
        return;
    std::vector<std::uint8_t> bytes = m_files.Bytes(kPath);
    const std::size_t where = ((std::size_t(e.target) << 16) | e.value) % bytes.size();
    switch (kind) {
    case DiskChange::FlipByte:
        bytes[where] ^= static_cast<std::uint8_t>(e.value >> 8 | 1);
        m_files.Put(kPath, std::move(bytes), kPermissions);
        break;
    case DiskChange::Shorten:
        bytes.resize(where);
        m_files.Put(kPath, std::move(bytes), kPermissions);
        break;
    case DiskChange::Delete:
        m_files.Remove(kPath);
        break;
    case DiskChange::Count:
        break;
    }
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
    Keep(m_copies.settled);
    m_step = "third save";
    Save();
    Expect(Unchanged(m_copies.settled), "a third save without edits changed the file");
}

}  // namespace

std::vector<std::string> WindowDump(const ui::Surface& ui)
{
    const std::vector<ui::ElementValue> values = ui::SavedValues(ui);
    std::vector<std::string> out;
    out.reserve(values.size());
    for (const ui::ElementValue& v : values) {
        std::string& entry = out.emplace_back(ui::ElementName(v.ctl, v.element));
        entry += '=';
        entry += ui::ToText(v.value);
    }
    return out;
}

std::string CheckStateInput(std::span<const std::uint8_t> data)
{
    StateInput input = DecodeStateInput(data);
    fixture::MemoryFileSystem files;
    files.Put(kPath, std::move(input.file), kPermissions);
    static Copies copies;
    Run run(files, copies);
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
