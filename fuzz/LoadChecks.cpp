// The promises of a load alone, checked fast enough to run thousands of files a second: it only
// reads, leaves nothing open, answers every content, and shows what the bytes hold.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "FuzzChecks.h"
#include "StateInput.h"
#include "StateView.h"
#include "headless/HeadlessSurface.h"
#include "support/FieldNet.h"
#include "support/StateFixture.h"
#include "support/TestFileSystems.h"
#include "ui/SavedValues.h"
#include "ui/Texts.h"

namespace valdane::fuzz {

namespace {

const std::string kPath = "/saves/state.zs1";

// The net's places with their controls found once: looking names up for every input would cost
// more than the load.
struct Shown
{
    fixture::NetPlace place;
    ui::Ctl ctl;
};

const std::vector<Shown>& Places()
{
    static const std::vector<Shown> places = [] {
        std::vector<Shown> out;
        for (const fixture::NetPlace& p : fixture::NetPlaces())
            if (const auto ctl = ui::FindControl(p.row->control))
                out.push_back({p, *ctl});
        return out;
    }();
    return places;
}

// The Epoch loads as ON when its marker is 0xA0 and words A, B and D equal their reference words.
bool EpochPresent(const StateView& view, const std::vector<std::uint8_t>& file)
{
    auto word = [&](std::uint32_t offset) {
        const std::uint8_t* at = view.At(file, offset);
        return at[0] | at[1] << 8;
    };
    return *view.At(file, 0xEA7) == 0xA0 && word(0xEA3) == word(0x1A17)
        && word(0xEA5) == word(0x1A1B) && word(0xEB2) == word(0xD13);
}

// The last byte a load reads: a state holding it holds every field.
constexpr std::uint32_t kLastField = 0x10DE5;

// One file, served from the input's own bytes for reading only, so nothing is copied for each
// input: a load must never write, so any call that would is counted and refused. Calls a load has
// no need of fall to the empty file system in memory underneath.
class ServedFile : public fixture::MemoryFileSystem
{
public:
    explicit ServedFile(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    { }
    int open = 0;  // descriptors open now
    int writing = 0;  // calls that would write, open for writing, rename, link or remove

    int Open(const std::string& path, storage::OpenMode mode) override
    {
        if (mode != storage::OpenMode::Read)
            return Refuse();
        if (path != kPath)
            return -ENOENT;
        ++open;
        return kFd;
    }
    int Stat(int fd, storage::FileStat& stat) override
    {
        if (!Mine(fd))
            return -EBADF;
        Fill(stat);
        return 0;
    }
    int StatPath(const std::string& path, storage::FileStat& stat) override
    {
        if (path != kPath)
            return -ENOENT;
        Fill(stat);
        return 0;
    }
    int ResolvePath(const std::string& path, std::string& resolved) override
    {
        if (path != kPath)
            return -ENOENT;
        resolved = path;
        return 0;
    }
    std::int64_t Read(int fd, void* data, std::size_t size, std::uint64_t offset) override
    {
        if (!Mine(fd))
            return -EBADF;
        if (offset >= m_bytes.size())
            return 0;
        const auto n
            = static_cast<std::size_t>(std::min<std::uint64_t>(size, m_bytes.size() - offset));
        std::memcpy(data, m_bytes.data() + offset, n);
        return static_cast<std::int64_t>(n);
    }
    int Close(int fd) override
    {
        if (!Mine(fd))
            return -EBADF;
        --open;
        return 0;
    }
    int Lock(int fd) override { return Mine(fd) ? 0 : -EBADF; }
    int Lease(int fd) override { return Mine(fd) ? 0 : -EBADF; }
    int LeaseHeld(int fd) override { return Mine(fd) ? 1 : -EBADF; }

    std::int64_t Write(int, const void*, std::size_t, std::uint64_t) override { return Refuse(); }
    int Truncate(int, std::uint64_t) override { return Refuse(); }
    int SetPermissions(int, std::uint32_t) override { return Refuse(); }
    int SetOwner(int, std::uint32_t, std::uint32_t) override { return Refuse(); }
    int CopyAttributes(int, int) override { return Refuse(); }
    int Rename(const std::string&, const std::string&) override { return Refuse(); }
    int Exchange(const std::string&, const std::string&) override { return Refuse(); }
    int Link(int, const std::string&) override { return Refuse(); }
    int Remove(const std::string&) override { return Refuse(); }

private:
    static constexpr int kFd = 3;
    bool Mine(int fd) const { return fd == kFd && open > 0; }
    int Refuse()
    {
        ++writing;
        return -EACCES;
    }
    void Fill(storage::FileStat& stat) const
    {
        stat = {};
        stat.regular = true;
        stat.size = m_bytes.size();
        stat.modifiedNs = 1;
        stat.permissions = 0640;
    }
    std::span<const std::uint8_t> m_bytes;
};

class LoadRun
{
public:
    std::string Check(const std::vector<std::uint8_t>& file);

private:
    // `what` is words, or what makes them: a message is only put together for a broken promise,
    // since building one for every check would cost more than the load.
    template <typename Words> bool Expect(bool ok, const Words& what)
    {
        if (!ok && m_failure.empty()) {
            if constexpr (std::is_invocable_v<Words>)
                m_failure = what();
            else
                m_failure = what;
        }
        return ok;
    }
    void ExpectShown(const StateView& view, const std::vector<std::uint8_t>& file);

    ui::HeadlessSurface m_ui;
    workflow::Process m_process;
    std::string m_failure;
};

std::string LoadRun::Check(const std::vector<std::uint8_t>& file)
{
    ServedFile files(file);
    m_process.files = &files;
    const StateView view = ViewOf(&file);
    const bool usable = view.form != StateView::Form::None;

    const auto result = workflow::LoadStateFile(m_ui, m_process, kPath);

    Expect(files.writing == 0, "the load wrote, or tried to");
    Expect(files.open == 0, "the load left the file open");
    Expect(m_ui.BusyChanges() == std::vector<bool>{true, false},
        "the busy pointer was not set once and released");
    const auto& messages = m_ui.Messages();
    if (result == workflow::LoadResult::Failed) {
        Expect(!usable, "a save state failed to load");
        Expect(messages.size() == 1 && messages[0].title == workflow::kOpenFailedTitle,
            "a failed load did not say so once");
        static const std::vector<ui::ElementValue> fresh = ui::SavedValues(ui::HeadlessSurface());
        Expect(ui::SavedValues(m_ui) == fresh, "a failed load changed the window");
        Expect(m_process.currentFile.empty(), "a failed load took the file as current");
        return m_failure;
    }
    if (!Expect(result == workflow::LoadResult::Loaded, "a load ended without an answer"))
        return m_failure;
    Expect(usable, "a file that is no save state loaded");
    Expect(m_process.currentFile == kPath, "the loaded file is not the current one");
    const auto flagged
        = std::count(m_process.NameFaceChanged.begin(), m_process.NameFaceChanged.end(), true);
    // Only a file read as ZSNES's can lack a mark, and only when it lacks ZSNES's header too.
    const bool zsnes = m_process.format.starts_with("zsnes");
    constexpr std::string_view kHeader = "ZSNES Save State File";
    const bool header
        = file.size() >= kHeader.size() && std::equal(kHeader.begin(), kHeader.end(), file.begin());
    Expect(m_process.unmarked == (zsnes && !header),
        "the load misjudged whether the file carries a mark");
    Expect(messages.size() == static_cast<std::size_t>(flagged) + (m_process.unmarked ? 1 : 0)
            && std::all_of(messages.begin(), messages.end(),
                [](const ui::Message& m) { return m.title == ui::kNoticeTitle; }),
        "the notices do not match the changed records");
    ExpectShown(view, file);
    // The dump names every saved element, as many as a fresh window's.
    static const std::size_t elements = WindowDump(ui::HeadlessSurface()).size();
    Expect(WindowDump(m_ui).size() == elements, "the window dump lost an element");
    return m_failure;
}

// Every number and switch of an intact record, the identity of every record, and, when the seventh
// record is intact so the load went on, the world's numbers and the Epoch, against the bytes.
void LoadRun::ExpectShown(const StateView& view, const std::vector<std::uint8_t>& file)
{
    if (!Expect(view.At(file, kLastField) != nullptr, "a state without all its fields loaded"))
        return;
    std::array<bool, fixture::kNetSlots> intact{};
    for (int slot = 0; slot < fixture::kNetSlots; ++slot) {
        const std::uint8_t identity = *view.At(file, fixture::RecordBase(slot));
        intact[static_cast<std::size_t>(slot)] = identity == slot;
        Expect(
            m_process.NameFaceChanged[static_cast<std::size_t>(slot)] == (identity != slot), [&] {
                return "record " + std::to_string(slot) + " flagged against its identity byte";
            });
        Expect(m_ui.ListIndex(ui::Ctl::cboNameFace, slot) == (identity < 7 ? identity : -1),
            [&] { return "record " + std::to_string(slot) + " shows another identity"; });
    }
    const bool world = intact.back();
    for (const Shown& s : Places()) {
        const fixture::NetPlace& p = s.place;
        // A record's field, the weapon lists included, is shown only when its record is intact.
        const std::uint32_t records = fixture::RecordBase(0), end = fixture::RecordBase(7);
        const bool shown = p.offset >= records && p.offset < end
            ? intact[(p.offset - records) / (fixture::RecordBase(1) - records)]
            : world;
        if (!shown)
            continue;
        const std::uint8_t* at = view.At(file, p.offset);
        auto name = [&] { return ui::ElementName(s.ctl, p.element); };
        switch (p.row->shows) {
        case fixture::Shows::Number: {
            const int value = p.row->width == 1 ? at[0] : at[0] | at[1] << 8;
            Expect(m_ui.Text(s.ctl, p.element) == std::to_string(value),
                [&] { return name() + " does not show the file's " + std::to_string(value); });
            break;
        }
        case fixture::Shows::Switch:
            Expect(m_ui.Caption(s.ctl, p.element) == (at[0] == 0xFF ? "Enabled" : "Disabled"),
                [&] { return name() + " does not show the file's auto revive byte"; });
            break;
        case fixture::Shows::Entry:
            if (at[0] == p.row->load.code + p.shift)
                Expect(m_ui.ListIndex(s.ctl, p.element) == p.row->load.entry + p.shift,
                    [&] { return name() + " does not show the entry of its code"; });
            break;
        case fixture::Shows::Grant:
            Expect(m_ui.CheckValue(s.ctl, p.element) == 0,
                [&] { return name() + " was ticked by a load"; });
            break;
        case fixture::Shows::Always:
            break;
        }
    }
    if (world)
        Expect(m_ui.Caption(ui::Ctl::cmdEpoch) == (EpochPresent(view, file) ? "ON" : "OFF"),
            "the Epoch switch does not show the file's Epoch");
}

}  // namespace

std::string CheckLoadInput(std::span<const std::uint8_t> data)
{
    static std::vector<std::uint8_t> file;
    DecodeStateFile(data, file);
    return LoadRun().Check(file);
}

}  // namespace valdane::fuzz
