// Faults between the editor and its file: each ends in a message that says what happened, and no
// data is lost: the file stays as it was (or absent, never re-created), the window keeps the
// user's values and the busy pointer is released.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "FuzzChecks.h"
#include "storage/StateFile.h"
#include "support/Session.h"
#include "support/TestFileSystems.h"

using namespace valdane;
using fixture::Demo;
using fixture::Session;
using fixture::StateImage;
using ui::Ctl;
using workflow::LoadResult;
using workflow::SaveResult;
namespace fs = std::filesystem;

namespace {

// What is at a path: the bytes of a regular file, or only its kind (reading a FIFO would wait).
struct PathState
{
    fs::file_type type = fs::file_type::none;
    std::vector<std::uint8_t> bytes;
    std::string linkTarget;
    bool operator==(const PathState&) const = default;
};

PathState Look(const std::string& path)
{
    PathState p{fs::symlink_status(path).type(), {}, {}};
    if (p.type == fs::file_type::regular)
        p.bytes = fixture::ReadBytes(path);
    if (p.type == fs::file_type::symlink)
        p.linkTarget = fs::read_symlink(path).string();
    return p;
}

// The window, the file and the marks that tell what a call added.
struct Before
{
    PathState file;
    std::vector<std::string> window;
    std::string currentFile;
    std::size_t busy, messages;

    Before(const Session& s, const std::string& path)
        : file(Look(path))
        , window(fuzz::WindowDump(s.ui))
        , currentFile(s.process.currentFile)
        , busy(s.ui.BusyChanges().size())
        , messages(s.ui.Messages().size())
    { }
};

void ExpectPointerReleased(const Session& s, std::size_t from)
{
    const auto& changes = s.ui.BusyChanges();
    ASSERT_GT(changes.size(), from);
    for (std::size_t k = from; k < changes.size(); ++k)
        EXPECT_EQ(changes[k], (k - from) % 2 == 0) << "busy pointer change " << k - from;
    EXPECT_FALSE(changes.back()) << "the busy pointer was left on";
}

void ExpectOneMessage(
    const Session& s, const Before& b, std::string_view title, std::string_view says)
{
    ASSERT_EQ(s.ui.Messages().size(), b.messages + 1);
    const ui::Message& m = s.ui.Messages().back();
    EXPECT_EQ(m.title, title);
    EXPECT_EQ(m.icon, ui::Icon::Critical);
    EXPECT_NE(m.text.find(says), std::string::npos) << m.text;
}

// The promises of a load or save that could not start: nothing at the path changed.
void ExpectNothingLost(const Session& s, const std::string& path, const Before& b,
    std::string_view title, std::string_view says)
{
    ExpectOneMessage(s, b, title, says);
    EXPECT_TRUE(Look(path) == b.file) << "the file changed";
    EXPECT_EQ(fuzz::WindowDump(s.ui), b.window) << "the window lost values";
    EXPECT_EQ(s.process.currentFile, b.currentFile);
    ExpectPointerReleased(s, b.busy);
}

// Names each fault as it is tried; scripts/faults.sh counts these lines for the figures.
void Tried(std::string_view what)
{
    std::cout << "[  FAULT   ] " << what << std::endl;
}

// A fault replaces one or two of the real system calls. g_calls counts the calls a fault has seen;
// each case resets it.
using Fault = void (*)(fixture::HookedFileSystem& files);
int g_calls = 0;

void RefuseAnyAccess(fixture::HookedFileSystem& f)
{
    f.open = [](const std::string&, storage::OpenMode) { return -EACCES; };
}

void RefuseWriteAccess(fixture::HookedFileSystem& f)
{
    f.open = [&f](const std::string& path, storage::OpenMode mode) {
        return mode == storage::OpenMode::Read ? f.real.Open(path, mode) : -EACCES;
    };
}

void ReadOnlyFilesystem(fixture::HookedFileSystem& f)
{
    f.open = [&f](const std::string& path, storage::OpenMode mode) {
        return mode == storage::OpenMode::Read ? f.real.Open(path, mode) : -EROFS;
    };
}

// The byte writes open the file once, then every word opens it again: the fourth is the third word.
void FailThirdWordOpen(fixture::HookedFileSystem& f)
{
    f.open = [&f](const std::string& path, storage::OpenMode mode) {
        if (mode != storage::OpenMode::Read && ++g_calls == 4)
            return -EIO;
        return f.real.Open(path, mode);
    };
}

void FstatFails(fixture::HookedFileSystem& f)
{
    f.stat = [](int, storage::FileStat&) { return -EIO; };
}

void ReadFails(fixture::HookedFileSystem& f)
{
    f.read = [](int, void*, std::size_t, std::uint64_t) -> std::int64_t { return -EIO; };
}

// The file ends after three reads of 4 KiB: another program truncated it meanwhile.
void ReadEndsEarly(fixture::HookedFileSystem& f)
{
    f.read = [&f](int fd, void* buf, std::size_t n, std::uint64_t offset) -> std::int64_t {
        return ++g_calls > 3 ? 0 : f.real.Read(fd, buf, std::min<std::size_t>(n, 4096), offset);
    };
}

// The disk fills up once the save has written twenty times.
void DiskFillsPartWay(fixture::HookedFileSystem& f)
{
    f.write = [&f](int fd, const void* data, std::size_t n, std::uint64_t offset) {
        return ++g_calls > 20 ? -ENOSPC : f.real.Write(fd, data, n, offset);
    };
}

// Like a close on a network filesystem that reports a write error only now.
void CloseReportsWriteError(fixture::HookedFileSystem& f)
{
    f.close = [&f](int fd) {
        const int result = f.real.Close(fd);
        return ++g_calls == 1 ? -EIO : result;
    };
}

// Every other call is interrupted by a signal; the others move as little as they may.
void InterruptedOrShort(fixture::HookedFileSystem& f)
{
    f.read = [&f](int fd, void* buf, std::size_t n, std::uint64_t offset) -> std::int64_t {
        if (++g_calls % 2)
            return -EINTR;
        return f.real.Read(fd, buf, std::min<std::size_t>(n, 4096), offset);
    };
    f.write = [&f](int fd, const void* data, std::size_t n, std::uint64_t offset) -> std::int64_t {
        if (++g_calls % 2)
            return -EINTR;
        return f.real.Write(fd, data, std::min<std::size_t>(n, 1), offset);
    };
}

// What is at the path when a load or save starts.
std::string MakeFifo(const Session& s)
{
    const std::string fifo = s.dir.File("fifo.zs1");
    ::mkfifo(fifo.c_str(), 0600);
    return fifo;
}
std::string Missing(const Session& s)
{
    return s.dir.File("missing.zs1");
}
std::string Directory(const Session& s)
{
    return s.dir.Path().string();
}
std::string DevNull(const Session&)
{
    return "/dev/null";
}
std::string DevZero(const Session&)
{
    return "/dev/zero";
}
std::string TheStateFile(const Session& s)
{
    return s.path;
}

void ReplaceByFifo(const std::string& path)
{
    fs::remove(path);
    ::mkfifo(path.c_str(), 0600);
}
void ReplaceByLinkToZero(const std::string& path)
{
    fs::remove(path);
    fs::create_symlink("/dev/zero", path);
}
void ReplaceByLinkToNull(const std::string& path)
{
    fs::remove(path);
    fs::create_symlink("/dev/null", path);
}

// Runs call; a FIFO open that waits for a writer would never return, so after a few seconds a
// guard opens the FIFO itself to release it and the hang is reported instead of hanging the test.
template <class Call> bool ReturnsWithoutWaiting(const std::string& fifo, Call call)
{
    std::atomic<bool> done = false, rescued = false;
    std::thread guard([&] {
        for (int k = 0; k < 100 && !done; ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (done)
            return;
        rescued = true;
        const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::close(fd);
    });
    call();
    done = true;
    guard.join();
    return !rescued;
}

}  // namespace

TEST(LoadFaults, EndInAMessageAndLeaveTheWindowAsItWas)
{
    // clang-format off
    const struct
    {
        const char* what;
        std::string (*place)(const Session& s);  // the path to load, made ready
        Fault fault;
        const char* says;
    } cases[] = {
        {"a missing file", &Missing, nullptr, "No such file or directory"},
        {"a directory", &Directory, nullptr, "it is not a regular file"},
        {"a FIFO", &MakeFifo, nullptr, "it is not a regular file"},
        {"/dev/null", &DevNull, nullptr, "it is not a regular file"},
        {"/dev/zero", &DevZero, nullptr, "it is not a regular file"},
        {"a file without read permission", &TheStateFile, &RefuseAnyAccess, "Permission denied"},
        {"a read failing with an I/O error", &TheStateFile, &ReadFails, "Input/output error"},
        {"a file that shrinks while it is read", &TheStateFile, &ReadEndsEarly, "became shorter"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tried(std::string("load: ") + c.what);
        Session s(Demo());
        ASSERT_EQ(s.Load(), LoadResult::Loaded);
        s.ui.SetText(Ctl::txtLevel, 0, "edited");
        const std::string path = c.place(s);
        const Before before(s, path);
        g_calls = 0;
        LoadResult result = LoadResult::NoFile;
        fixture::HookedFileSystem files;
        if (c.fault)
            c.fault(files);
        s.process.files = &files;
        EXPECT_TRUE(ReturnsWithoutWaiting(
            path, [&] { result = workflow::LoadStateFile(s.ui, s.process, path); }));
        EXPECT_EQ(result, LoadResult::Failed);
        ExpectNothingLost(s, path, before, workflow::kOpenFailedTitle, c.says);
        EXPECT_EQ(fixture::ReadBytes(s.path), Demo().Bytes()) << "the loaded file changed";
    }
}

TEST(SaveFaults, BeforeAnyWriteEndInAMessageAndWriteNothing)
{
    // clang-format off
    const struct
    {
        const char* what;
        void (*spoil)(const std::string& path);
        Fault fault;
        const char* says;
    } cases[] = {
        {"replaced by a FIFO", &ReplaceByFifo, nullptr, "it is not a regular file"},
        {"replaced by a link to /dev/zero", &ReplaceByLinkToZero, nullptr,
            "it is not a regular file"},
        {"replaced by a link to /dev/null", &ReplaceByLinkToNull, nullptr,
            "it is not a regular file"},
        {"read-only for this user", nullptr, &RefuseWriteAccess, "Permission denied"},
        {"on a read-only filesystem", nullptr, &ReadOnlyFilesystem, "Read-only file system"},
        {"not examinable", nullptr, &FstatFails, "Cannot examine"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tried(std::string("save: file ") + c.what);
        Session s(Demo());
        ASSERT_EQ(s.Load(), LoadResult::Loaded);
        s.ui.SetText(Ctl::txtPower, 0, "1");
        s.ui.SetCheckValue(Ctl::chkMoney, -1, 1);
        if (c.spoil)
            c.spoil(s.path);
        const Before before(s, s.path);
        SaveResult result = SaveResult::NoFile;
        fixture::HookedFileSystem files;
        if (c.fault)
            c.fault(files);
        s.process.files = &files;
        EXPECT_TRUE(ReturnsWithoutWaiting(s.path, [&] { result = s.Save(); }));
        EXPECT_EQ(result, SaveResult::Failed);
        ExpectNothingLost(s, s.path, before, workflow::kSaveFailedTitle, c.says);
        EXPECT_EQ(s.ui.Messages().back().text.find("part-way"), std::string::npos)
            << "nothing was written";
    }
}

TEST(SaveFaults, AnImmutableFileIsRefusedEvenToRoot)
{
    Session s(Demo());
    ASSERT_EQ(s.Load(), LoadResult::Loaded);
    s.ui.SetText(Ctl::txtPower, 0, "1");
    const int fd = ::open(s.path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags |= FS_IMMUTABLE_FL;
    set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    const int error = errno;
    struct Unset
    {
        int fd;
        int flags;
        ~Unset()
        {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            ::close(fd);
        }
    } unset{fd, flags};
    if (!set)
        GTEST_SKIP() << "cannot mark a file immutable here (" << std::strerror(error)
                     << "); a read-only file is covered through the file layer's seam";
    Tried("save: file marked immutable");
    const Before before(s, s.path);
    EXPECT_EQ(s.Save(), SaveResult::Failed);
    ExpectNothingLost(s, s.path, before, workflow::kSaveFailedTitle, "Operation not permitted");
}

// A fault after the first write leaves some of the values written; nothing the editor does not own
// changes, the window keeps every value, and saving again once the fault is gone completes the
// same save without asking about the editor's own writes.
TEST(SaveFaults, PartWayEndInAMessageAndASecondSaveCompletes)
{
    // clang-format off
    const struct
    {
        const char* what;
        Fault fault;
        const char* says;
    } cases[] = {
        {"the disk fails at the third word", &FailThirdWordOpen, "Input/output error"},
        {"closing reports a delayed write error", &CloseReportsWriteError, "Cannot close"},
        {"the disk fills after twenty writes", &DiskFillsPartWay, "No space left on device"},
    };
    // clang-format on
    StateImage expected;
    {
        Session clean(Demo());
        clean.Load();
        clean.ui.SetText(Ctl::txtPower, 0, "1");
        clean.ui.SetText(Ctl::txtHPL, 4, "4321");
        clean.ui.SetCheckValue(Ctl::chkTechs, 2, 1);
        ASSERT_EQ(clean.Save(), SaveResult::Saved);
        expected.Bytes() = clean.Bytes();
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tried(std::string("save: ") + c.what);
        Session s(Demo());
        ASSERT_EQ(s.Load(), LoadResult::Loaded);
        s.ui.SetText(Ctl::txtPower, 0, "1");
        s.ui.SetText(Ctl::txtHPL, 4, "4321");
        s.ui.SetCheckValue(Ctl::chkTechs, 2, 1);
        const Before before(s, s.path);
        const auto owned = fuzz::OwnedOffsets(s.ui, s.process);
        g_calls = 0;
        fixture::HookedFileSystem files;
        c.fault(files);
        s.process.files = &files;
        const SaveResult result = s.Save();
        s.process.files = &storage::RealFileSystem();
        EXPECT_EQ(result, SaveResult::Failed);
        ExpectOneMessage(s, before, workflow::kSaveFailedTitle, c.says);
        EXPECT_NE(s.ui.Messages().back().text.find("part-way"), std::string::npos);
        EXPECT_EQ(fuzz::WindowDump(s.ui), before.window) << "the window lost values";
        ExpectPointerReleased(s, before.busy);
        const auto after = s.Bytes();
        ASSERT_EQ(after.size(), before.file.bytes.size());
        for (std::size_t o = 0; o < after.size(); ++o) {
            if (after[o] != before.file.bytes[o]) {
                EXPECT_TRUE(o < owned.size() && owned[o])
                    << "changed a byte it does not own at " << o;
            }
        }

        EXPECT_EQ(s.Save(), SaveResult::Saved);
        EXPECT_EQ(s.ui.ChangedFileQuestions(), 0)
            << "the editor took its own writes for another program's";
        EXPECT_EQ(s.Bytes(), expected.Bytes());
    }
}

TEST(SaveFaults, InterruptedAndShortWritesAreCompleted)
{
    Tried("save: interrupted and one-byte writes");
    Session s(Demo());
    ASSERT_EQ(s.Load(), LoadResult::Loaded);
    s.ui.SetText(Ctl::txtHPL, 1, "4660");
    s.ui.SetCheckValue(Ctl::chkMoney, -1, 1);
    g_calls = 0;
    fixture::HookedFileSystem files;
    InterruptedOrShort(files);
    s.process.files = &files;
    EXPECT_EQ(s.Save(), SaveResult::Saved);
    const auto bytes = s.Bytes();
    EXPECT_EQ(bytes[0x3263 + 0x03], 0x34);
    EXPECT_EQ(bytes[0x3263 + 0x04], 0x12);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 0x3866, bytes.begin() + 0x386A),
        (std::vector<std::uint8_t>{0x7F, 0x96, 0x98, 0x00}));
}

// Writes in place never allocate: a save onto a filesystem with no free block left still succeeds.
TEST(FullDisk, ASaveOntoACompletelyFullFilesystemSucceeds)
{
    fixture::TempDir dir;
    const fs::path mount = dir.Path() / "small";
    fs::create_directory(mount);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP()
            << "cannot mount a small tmpfs here (" << std::strerror(errno)
            << "); in-place writes never grow the file, so a full disk cannot fail them anyway";
    struct Unmount
    {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mount};
    Tried("save: a completely full filesystem");
    const std::string path = (mount / "state.zs1").string();
    Demo().WriteTo(path);
    ui::HeadlessSurface ui;
    workflow::Process process;
    ASSERT_EQ(workflow::LoadStateFile(ui, process, path), LoadResult::Loaded);

    // Fill every remaining block.
    const std::string filler = (mount / "filler").string();
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    const std::vector<char> block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) { }
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(::write(fd, block.data(), 1), -1) << "the filesystem is full";
    ::close(fd);

    ui.SetText(Ctl::txtPower, 0, "77");
    ui.SetText(Ctl::txtEHP7, -1, "999");
    ui.SetCheckValue(Ctl::chkItemWeapon, -1, 1);
    EXPECT_EQ(workflow::SaveStateFile(ui, process, path), SaveResult::Saved);
    const auto bytes = fixture::ReadBytes(path);
    ASSERT_EQ(bytes.size(), StateImage::kDefaultSize);
    EXPECT_EQ(bytes[fixture::RecordByte(0, 0x0B)], 77);
    EXPECT_EQ(bytes[0x6EC3], 999 & 0xFF);
    EXPECT_EQ(bytes[0x3113], 99) << "the weapon grant was written";
    EXPECT_EQ(ui.Text(Ctl::txtPower, 0), "77") << "reloaded";
}
