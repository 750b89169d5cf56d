// A save loses nothing that is not its own: another program's write right before, during or right
// after the swap wins and the save says it failed; links, owners and attributes survive; no copy
// is left behind.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include <gtest/gtest.h>

#include "cli/Cli.h"
#include "headless/HeadlessSurface.h"
#include "support/FormatCases.h"
#include "support/TestFileSystems.h"
#include "workflow/Workflow.h"

using namespace valdane;
using fixture::StateImage;
using workflow::LoadResult;
using workflow::SaveResult;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Gzipped(unsigned seed)
{
    const StateImage zsnes = StateImage().Plausible(seed);
    for (const fixture::FormatCase& c : fixture::FormatCases(fixture::WorkRamOf(zsnes)))
        if (c.format == "snes9x-gzip")
            return c.file;
    return {};
}

void Put(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    StateImage image(0);
    image.Bytes() = bytes;
    image.WriteTo(path);
}

// What an emulator saving with a stdio stream does: truncate, then write.
void Overwrite(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// One Snes9x state (V1) loaded and edited; the emulator's newer one (V2) at hand.
struct Edited
{
    fixture::TempDir dir;
    std::string path = dir.File("slot.000");
    std::vector<std::uint8_t> v1 = Gzipped(5), v2 = Gzipped(6);
    ui::HeadlessSurface ui;
    workflow::Process process;
    fixture::HookedFileSystem files;

    explicit Edited(const std::string& name = "slot.000")
        : path(dir.File(name))
    {
        Put(path, v1);
    }
    void Load(const std::string& at)
    {
        process.files = &files;
        ASSERT_EQ(workflow::LoadStateFile(ui, process, at), LoadResult::Loaded);
        ui.SetText(ui::Ctl::txtPower, 0, "11");
    }
    SaveResult Save(const std::string& at) { return workflow::SaveStateFile(ui, process, at); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.Path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void ExpectChangedWhileSaving() const
    {
        ASSERT_FALSE(ui.Messages().empty());
        EXPECT_EQ(ui.Messages().back().title, workflow::kSaveFailedTitle);
        EXPECT_NE(
            ui.Messages().back().text.find("changed while saving; the emulator's version is kept"),
            std::string::npos)
            << ui.Messages().back().text;
        EXPECT_EQ(ui.Text(ui::Ctl::txtPower, 0), "11") << "the window keeps the unsaved value";
    }
};

}  // namespace

// The emulator strikes at the last moment: its version stays, whichever way it writes.
TEST(SaveGuard, AWriteAtTheSwapKeepsTheEmulatorsVersion)
{
    const struct
    {
        const char* what;
        bool after;  // the write lands once the new copy took the name
        bool rename;  // a new file renamed over the state, rather than the state overwritten
    } cases[] = {
        {"overwritten right before the swap", false, false},
        {"replaced right before the swap",    false, true },
        {"overwritten during the swap",       true,  false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Edited e;
        e.Load(e.path);
        const std::string theirs = e.dir.File("theirs");
        // The emulator runs beside the save: its open of a file the save holds a lease on waits
        // until the save lets go.
        std::thread emulator;
        auto overwrite = [&](const std::string& at) {
            emulator = std::thread([&e, at] { Overwrite(at, e.v2); });
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        };
        bool struck = false;  // the swap back comes through here too
        e.files.exchange = [&](const std::string& a, const std::string& b) {
            if (std::exchange(struck, true))
                return e.files.real.Exchange(a, b);
            if (!c.after) {
                if (c.rename) {
                    Put(theirs, e.v2);
                    fs::rename(theirs, e.path);
                } else {
                    overwrite(e.path);
                }
            }
            const int result = e.files.real.Exchange(a, b);
            if (c.after)
                overwrite(a);  // the old file, which the emulator opens by the name it took
            return result;
        };
        EXPECT_EQ(e.Save(e.path), SaveResult::Failed);
        if (emulator.joinable())
            emulator.join();
        e.ExpectChangedWhileSaving();
        EXPECT_EQ(fixture::ReadBytes(e.path), e.v2);
        EXPECT_EQ(e.Names(), std::vector<std::string>{"slot.000"});
    }
}

namespace {

// One ZSNES state loaded (through file calls a test can hook) and edited; another program's newer
// version at hand.
struct EditedZsnes
{
    fixture::TempDir dir;
    const std::string path = dir.File("slot.zs1");
    const StateImage theirs = StateImage().Plausible(6);
    ui::HeadlessSurface ui;
    fixture::HookedFileSystem files;  // before the process: a watch it keeps is closed through them
    workflow::Process process;

    EditedZsnes() { StateImage().Plausible(5).WriteTo(path); }
    void Load(bool watchLoads = false)
    {
        process.files = &files;
        process.watchLoads = watchLoads;
        ASSERT_EQ(workflow::LoadStateFile(ui, process, path), LoadResult::Loaded);
        ui.SetText(ui::Ctl::txtHPL, 2, "4660");
    }
    SaveResult Save() { return workflow::SaveStateFile(ui, process, path); }
    void ExpectTheirsKept() const
    {
        ASSERT_FALSE(ui.Messages().empty());
        EXPECT_NE(ui.Messages().back().text.find("changed while saving"), std::string::npos)
            << ui.Messages().back().text;
        EXPECT_EQ(fixture::ReadBytes(path), theirs.Bytes());
    }
};

}  // namespace

// Each word of a ZSNES state reopens the file by its name: a file renamed over it in between gets
// none of them.
TEST(SaveGuard, AZsnesStateReplacedBetweenItsBytesAndWordsIsLeftAlone)
{
    EditedZsnes e;
    e.Load();
    int writable = 0;
    e.files.open = [&](const std::string& p, storage::OpenMode m) {
        if (m == storage::OpenMode::ReadWrite && ++writable == 3) {  // the second word
            e.theirs.WriteTo(e.dir.File("new"));
            fs::rename(e.dir.File("new"), e.path);
        }
        return e.files.real.Open(p, m);
    };
    EXPECT_EQ(e.Save(), SaveResult::Failed);
    e.ExpectTheirsKept();
}

// Another program writes a ZSNES state while the save is under way, at moments no lease covers:
// after the save read the file and before it took the lease, or between two words with times the
// check of size and times cannot tell from the save's own (a coarse clock, or a program that sets
// them back). The save writes nothing more and the other program's version stays whole.
TEST(SaveGuard, AZsnesStateWrittenBetweenTheSavesLeasesGetsNothingMore)
{
    const struct
    {
        const char* what;
        int lease;  // the lease call before which the other program writes: 1 the save's open
    } cases[] = {
        {"between the save's read and its lease", 1},
        {"between two words",                     3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditedZsnes e;
        e.Load();
        int leases = 0;
        e.files.lease = [&](int fd) {
            if (++leases == c.lease) {
                struct stat before
                { };
                ::stat(e.path.c_str(), &before);
                Overwrite(e.path, e.theirs.Bytes());
                const timespec times[2] = {before.st_atim, before.st_mtim};
                ::utimensat(AT_FDCWD, e.path.c_str(), times, 0);
            }
            return e.files.real.Lease(fd);
        };
        EXPECT_EQ(e.Save(), SaveResult::Failed);
        EXPECT_GE(leases, c.lease);
        e.ExpectTheirsKept();
    }
}

// Where the system can neither watch the file nor lease it, the save still goes through, checked
// by the file's identity, size and times alone.
TEST(SaveGuard, AZsnesStateIsSavedWithoutWatchOrLease)
{
    EditedZsnes e;
    e.files.watch = [](int) { return -ENOSYS; };
    e.files.lease = [](int) { return -EINVAL; };
    e.Load();
    ASSERT_EQ(e.Save(), SaveResult::Saved);
    EXPECT_EQ(e.ui.Text(ui::Ctl::txtHPL, 2), "4660");
}

// A load that watched the file from before its read spares the save that follows a second read
// while the watch saw nothing; a change it saw sends the save to read and compare again, even one
// the file's times do not show (a clock coarser than the interval).
TEST(SaveGuard, AWatchedLoadSparesTheSaveItsReadButNotItsCheck)
{
    for (bool rewritten : {false, true}) {
        SCOPED_TRACE(rewritten ? "rewritten after the load, times as they were" : "untouched");
        // Before the state: its file calls, hooked below, use them until it is gone.
        std::vector<int> writable;
        int reads = 0;  // through a descriptor open for writing: the save's
        EditedZsnes e;
        e.Load(true);
        struct stat loaded
        { };
        ::stat(e.path.c_str(), &loaded);
        if (rewritten) {
            Overwrite(e.path, e.theirs.Bytes());
            // The times the load saw, as a coarse clock would leave them.
            e.files.stat = [&](int fd, storage::FileStat& s) {
                const int result = e.files.real.Stat(fd, s);
                if (s.inode == loaded.st_ino) {
                    s.modifiedNs = loaded.st_mtim.tv_sec * 1'000'000'000LL + loaded.st_mtim.tv_nsec;
                    s.changedNs = loaded.st_ctim.tv_sec * 1'000'000'000LL + loaded.st_ctim.tv_nsec;
                }
                return result;
            };
        }
        e.files.open = [&](const std::string& p, storage::OpenMode m) {
            const int fd = e.files.real.Open(p, m);
            if (m == storage::OpenMode::ReadWrite)
                writable.push_back(fd);
            return fd;
        };
        e.files.close = [&](int fd) {
            std::erase(writable, fd);
            return e.files.real.Close(fd);
        };
        e.files.read = [&](int fd, void* data, std::size_t size, std::uint64_t at) {
            if (std::find(writable.begin(), writable.end(), fd) != writable.end())
                ++reads;
            return e.files.real.Read(fd, data, size, at);
        };
        const SaveResult result = e.Save();
        if (rewritten) {
            EXPECT_EQ(result, SaveResult::Cancelled);
            EXPECT_EQ(e.ui.ChangedFileQuestions(), 1);
            EXPECT_EQ(fixture::ReadBytes(e.path), e.theirs.Bytes());
        } else {
            EXPECT_EQ(result, SaveResult::Saved);
            EXPECT_EQ(reads, 0);
        }
    }
}

// A symbolic link stays a link to the edited file; a file with two names keeps both.
TEST(SaveGuard, LinksKeepPointingAtTheEditedFile)
{
    {
        SCOPED_TRACE("symbolic link");
        Edited e;
        fs::create_directory(e.dir.Path() / "saves");
        const std::string target = e.dir.File("saves/real.000");
        fs::rename(e.path, target);
        fs::create_symlink("saves/real.000", e.path);
        e.Load(e.path);
        ASSERT_EQ(e.Save(e.path), SaveResult::Saved);
        EXPECT_TRUE(fs::is_symlink(e.path));
        EXPECT_EQ(fs::read_symlink(e.path), "saves/real.000");
        EXPECT_NE(fixture::ReadBytes(target), e.v1);
        EXPECT_EQ(e.ui.Text(ui::Ctl::txtPower, 0), "11");
        EXPECT_EQ(e.Names(), (std::vector<std::string>{"saves", "slot.000"}));
        EXPECT_EQ(fs::directory_iterator(e.dir.Path() / "saves")->path().filename(), "real.000");
    }
    {
        SCOPED_TRACE("hard link");
        Edited e;
        const std::string other = e.dir.File("other.000");
        fs::create_hard_link(e.path, other);
        e.Load(e.path);
        ASSERT_EQ(e.Save(e.path), SaveResult::Saved);
        EXPECT_EQ(fs::hard_link_count(e.path), 2u);
        EXPECT_EQ(fixture::ReadBytes(other), fixture::ReadBytes(e.path));
        EXPECT_NE(fixture::ReadBytes(other), e.v1);
        EXPECT_EQ(e.Names(), (std::vector<std::string>{"other.000", "slot.000"}));
    }
}

// The new file gets the old one's owner, group, permissions and attributes; where this process may
// not give it the owner, the old file is written in place instead and keeps all of them.
TEST(SaveGuard, OwnerGroupModeAndAttributesStay)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand a file to another owner";
    for (bool mayChown : {true, false}) {
        SCOPED_TRACE(mayChown ? "owner set on the new file" : "owner cannot be set: in place");
        Edited e;
        ASSERT_EQ(::chown(e.path.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(e.path.c_str(), 0664), 0);
        const bool xattrs = ::setxattr(e.path.c_str(), "user.origin", "emu", 3, 0) == 0;
        struct stat before
        { };
        ::stat(e.path.c_str(), &before);
        if (!mayChown)
            e.files.setOwner = [](int, std::uint32_t, std::uint32_t) { return -EPERM; };
        e.Load(e.path);
        ASSERT_EQ(e.Save(e.path), SaveResult::Saved);
        struct stat after
        { };
        ::stat(e.path.c_str(), &after);
        EXPECT_EQ(after.st_uid, 65534u);
        EXPECT_EQ(after.st_gid, 65534u);
        EXPECT_EQ(after.st_mode & 07777, 0664u);
        EXPECT_EQ(after.st_ino == before.st_ino, !mayChown);
        if (xattrs) {
            char value[8] = {};
            EXPECT_EQ(::getxattr(e.path.c_str(), "user.origin", value, sizeof value), 3);
            EXPECT_STREQ(value, "emu");
        }
        EXPECT_EQ(e.Names(), std::vector<std::string>{"slot.000"});
    }
}

// The folder is flushed after the swap, so a crash right after the save cannot bring the old file
// back; a copy left by a save that was killed is gone once the next save ran.
TEST(SaveGuard, TheFolderIsFlushedAndNoCopyOutlivesTheNextSave)
{
    Edited e;
    Put(e.dir.File(".slot.000.valdane-new"), e.v2);  // as a killed save can leave it
    std::vector<std::string> calls;
    e.files.exchange = [&](const std::string& a, const std::string& b) {
        calls.push_back("swap");
        return e.files.real.Exchange(a, b);
    };
    e.files.syncFolder = [&](const std::string& folder) {
        calls.push_back("flush " + folder);
        return e.files.real.SyncFolder(folder);
    };
    e.Load(e.path);
    ASSERT_EQ(e.Save(e.path), SaveResult::Saved);
    std::string real;
    ASSERT_EQ(storage::RealFileSystem().ResolvePath(e.dir.Path().string(), real), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"swap", "flush " + real}));
    EXPECT_EQ(e.Names(), std::vector<std::string>{"slot.000"});
}

// The first save since the file was opened first keeps it, as it was loaded, in NAME.bak; later
// saves keep that backup; a backup that cannot be made refuses the save.
TEST(SaveGuard, TheFirstSaveKeepsTheFileAsLoadedInABackup)
{
    Edited e;
    Put(e.path + ".bak", e.v2);  // an older backup the editor made
    ASSERT_EQ(::setxattr((e.path + ".bak").c_str(), "user.valdane.backup-of", "slot.000", 8, 0), 0);
    e.process.keepBackup = true;
    e.Load(e.path);
    ASSERT_EQ(e.Save(e.path), SaveResult::Saved);
    EXPECT_EQ(fixture::ReadBytes(e.path + ".bak"), e.v1);
    EXPECT_EQ(fs::path(e.process.backup).filename(), "slot.000.bak");
    const auto first = fixture::ReadBytes(e.path);
    e.ui.SetText(ui::Ctl::txtPower, 0, "12");
    ASSERT_EQ(e.Save(e.path), SaveResult::Saved);
    EXPECT_EQ(fixture::ReadBytes(e.path + ".bak"), e.v1) << "only the first save makes one";
    EXPECT_TRUE(e.process.backup.empty());

    // Opened again, the file gets a new backup at its next save, unless none can be made.
    ASSERT_EQ(workflow::LoadStateFile(e.ui, e.process, e.path), LoadResult::Loaded);
    e.ui.SetText(ui::Ctl::txtPower, 0, "13");
    const auto before = fixture::ReadBytes(e.path);
    e.files.syncFolder = [](const std::string&) { return -EIO; };
    EXPECT_EQ(e.Save(e.path), SaveResult::Failed);
    EXPECT_NE(e.ui.Messages().back().text.find("Cannot keep a backup"), std::string::npos);
    EXPECT_EQ(fixture::ReadBytes(e.path), before) << "no backup, no save";
    EXPECT_EQ(e.Names(), (std::vector<std::string>{"slot.000", "slot.000.bak"}));
}

TEST(SaveGuard, TheToolKeepsABackupUnlessToldNot)
{
    for (bool keep : {true, false}) {
        Edited e;
        std::ostringstream out, err;
        std::vector<std::string> args = {"apply", e.path, "txtPower[0]=11"};
        if (!keep)
            args.insert(args.begin() + 1, "--no-backup");
        ASSERT_EQ(cli::RunCli(args, out, err), 0) << err.str();
        EXPECT_EQ(fs::exists(e.path + ".bak"), keep);
        if (keep) {
            EXPECT_EQ(fixture::ReadBytes(e.path + ".bak"), e.v1);
        }
    }
}

// A NAME.bak is replaced only when the editor made it for that file, which it marks on each
// backup; anything else there refuses the save and the state is left as it was. A state above
// 16 MiB gets no backup, so whatever is there stays.
TEST(SaveGuard, TheToolReplacesOnlyABackupItMadeForTheFile)
{
    const std::vector<std::uint8_t> theirs = {'m', 'i', 'n', 'e'};
    enum class Bak { None, Unmarked, Ours, OtherFiles, LinkToOurs };
    const struct
    {
        const char* what;
        Bak bak;
        bool attributes;  // the file system keeps user attributes
        bool large;  // the state is one byte above 16 MiB
        const char* refusal;  // nullptr: saved
    } cases[] = {
        {"none",                       Bak::None,       true,  false, nullptr                  },
        {"the editor's own",           Bak::Ours,       true,  false, nullptr                  },
        {"another state's backup",     Bak::OtherFiles, true,  false, "not made by this editor"},
        {"someone else's",             Bak::Unmarked,   true,  false, "not made by this editor"},
        {"a link to the editor's own", Bak::LinkToOurs, true,  false, "not made by this editor"},
        {"none, no attributes",        Bak::None,       false, false, nullptr                  },
        {"unmarked, no attributes",    Bak::Unmarked,   false, false, "cannot show"            },
        {"someone else's, too large",  Bak::Unmarked,   true,  true,  nullptr                  },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::TempDir dir;
        const std::string path = dir.File("slot.zs1"), bak = path + ".bak";
        StateImage().Plausible(5).WriteTo(path);
        if (c.large) {
            ASSERT_EQ(::truncate(path.c_str(), (16 << 20) + 1), 0);
        }
        const std::string elsewhere = dir.File("kept.bak");
        if (c.bak != Bak::None)
            Put(c.bak == Bak::LinkToOurs ? elsewhere : bak, theirs);
        const char* mark = c.bak == Bak::OtherFiles ? "other.zs1" : "slot.zs1";
        if (c.bak == Bak::Ours || c.bak == Bak::OtherFiles || c.bak == Bak::LinkToOurs) {
            const std::string marked = c.bak == Bak::LinkToOurs ? elsewhere : bak;
            ASSERT_EQ(
                ::setxattr(marked.c_str(), "user.valdane.backup-of", mark, std::strlen(mark), 0),
                0);
        }
        if (c.bak == Bak::LinkToOurs)
            fs::create_symlink(elsewhere, bak);
        fixture::HookedFileSystem files;
        if (!c.attributes) {
            files.setAttribute
                = [](int, const std::string&, const std::string&) { return -ENOTSUP; };
            files.getAttribute
                = [](const std::string&, const std::string&, std::string&) { return -ENOTSUP; };
        }
        const auto before = fixture::ReadBytes(path);
        const std::vector<std::string> args = {"apply", path, "txtPower[0]=11"};
        std::ostringstream out, err;
        const int status = cli::RunCli(args, out, err, files);

        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        char value[32] = {};
        const ssize_t marked = ::getxattr(bak.c_str(), "user.valdane.backup-of", value, 31);
        if (c.refusal) {
            EXPECT_EQ(status, 1);
            EXPECT_NE(err.str().find(c.refusal), std::string::npos) << err.str();
            EXPECT_NE(err.str().find("Move that file elsewhere, or turn the backup off"),
                std::string::npos)
                << err.str();
            EXPECT_EQ(fixture::ReadBytes(path), before) << "nothing saved";
            EXPECT_EQ(fixture::ReadBytes(bak), theirs);
            EXPECT_EQ(fs::is_symlink(bak), c.bak == Bak::LinkToOurs);
            EXPECT_EQ(names.size(), c.bak == Bak::LinkToOurs ? 3u : 2u) << "no copy left behind";
        } else if (c.large) {
            EXPECT_EQ(status, 0) << err.str();
            EXPECT_EQ(fixture::ReadBytes(path).at(0x321E), 11);
            EXPECT_EQ(fixture::ReadBytes(bak), theirs);
        } else {
            EXPECT_EQ(status, 0) << err.str();
            EXPECT_EQ(fixture::ReadBytes(path).at(0x321E), 11);
            EXPECT_EQ(fixture::ReadBytes(bak), before);
            EXPECT_EQ(names, (std::vector<std::string>{"slot.zs1", "slot.zs1.bak"}));
            if (c.attributes) {
                EXPECT_EQ(std::string(value, marked > 0 ? marked : 0), "slot.zs1");
            } else {
                EXPECT_LT(marked, 0);
            }
        }
    }
}
