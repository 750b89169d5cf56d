#include "storage/StateFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>
#include <xxhash.h>

#include "storage/Conversions.h"
#include "storage/CoreData.h"

namespace valdane::storage {

namespace {

// Later releases of the emulator put a larger register block before the work RAM. They keep a
// fixed 16-byte pattern 0x40000 bytes after the start of the work RAM, which tells the layouts
// apart; a file with the pattern in the old place, or without it, keeps the old offsets.
struct Layout
{
    StateKind kind;
    std::uint64_t workRam;
};
constexpr Layout kOriginalLayout{StateKind::Zsnes, kWorkRamStart};
constexpr Layout kMovedLayouts[] = {
    {StateKind::Zsnes21, 0xC31},
    {StateKind::Zsnes22, 0xC35},
};
constexpr std::uint64_t kMarkerDistance = 0x40000;
constexpr std::array<std::uint8_t, 16> kMarker = {
    0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99};

// Every field of every layout lies in the first bytes, which an open keeps; the rest of the hashed
// bytes are read a chunk at a time, hashed and searched for the markers, so that a load neither
// holds nor clears a MiB it does not look at.
constexpr std::uint64_t kFieldSpan = kMinimumSize - kWorkRamStart + kMovedLayouts[1].workRam;
constexpr std::uint64_t kMarkersAt = kOriginalLayout.workRam + kMarkerDistance;
constexpr std::size_t kMarkersSize
    = kMovedLayouts[1].workRam - kOriginalLayout.workRam + kMarker.size();
constexpr std::size_t kChunkSize = 64 * 1024;
static_assert(kMarkersAt >= kFieldSpan && kMarkersAt + kMarkersSize <= kHashedSpan);

// The hash of a ZSNES state's hashed span: of its first bytes, seeded with that of the rest.
std::uint64_t HeadHash(std::span<const std::uint8_t> head, std::uint64_t restHash)
{
    return XXH3_64bits_withSeed(head.data(), head.size(), restHash);
}

Fingerprint PrintOf(const FileStat& stat, std::uint64_t hash, bool whole)
{
    return {stat.size, stat.modifiedNs, stat.changedNs, stat.device, stat.inode, hash, whole};
}

}  // namespace

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

StateFile::~StateFile()
{
    if (m_fd >= 0)
        m_files.Close(m_fd);
}

Outcome StateFile::Failure(std::string_view what, int error) const
{
    return {std::string(what) + " " + Quoted(m_path) + ": " + std::strerror(error) + "."};
}

Outcome StateFile::Shrunk() const
{
    return {Quoted(m_path) + " became shorter while it was read."};
}

Outcome StateFile::Open(const std::string& path, Access access)
{
    if (m_fd >= 0)
        return {"A save state is already open."};
    m_path = path;
    m_target = path;
    const int fd
        = m_files.Open(path, access == Access::Read ? OpenMode::Read : OpenMode::ReadWrite);
    if (fd < 0)
        return Failure("Cannot open", -fd);
    m_fd = fd;
    m_writable = access == Access::ReadWrite;
    // Set before the file is read: a write between that read and the lease shows. A save may take
    // over the watch a load set before its own read, if it saw nothing since; the reload after a
    // save takes over the save's, and asks it once it has read the file.
    std::optional<InPlaceCopy> expected = std::exchange(m_expectedInPlace, std::nullopt);
    if (expected && (expected->path != path || (m_writable && expected->watch.Stirred())))
        expected.reset();
    if (expected)
        m_watch = std::move(expected->watch);
    else if (m_writable || m_watchReads)
        m_watch = FileWatch(m_files, fd);
    if (const int error = m_files.Stat(fd, m_stat); error < 0) {
        Outcome result = Failure("Cannot examine", -error);
        m_watch.Off();
        (void)Close();
        return result;
    }
    if (expected)
        m_expectedInPlace = std::move(expected);
    Outcome result;
    if (!m_stat.regular)
        result = {"Cannot open " + Quoted(path) + ": it is not a regular file."};
    else if (!AdoptInPlace(result))
        result = Recognise();
    if (result && m_writable)
        result = ResolveTarget();
    if (!result) {
        m_changed = false;
        m_watch.Off();
        (void)Close();
    }
    return result;
}

// A save writes the file a symbolic link points to, beside it. A decoded state is then read
// through a descriptor open for reading only: a read lease, which tells of another program
// opening the file for writing, cannot be had while any descriptor may write to it.
Outcome StateFile::ResolveTarget()
{
    if (const int error = m_files.ResolvePath(m_path, m_target); error < 0)
        return Failure("Cannot find the folder of", -error);
    // Written in place: while the lease holds, another program's open waits, so nothing of it
    // can land between these writes. Refused, another program has the file open. Whatever the
    // watch saw before the lease, after the file was read, was another program's: what was read
    // is no longer what the file holds.
    if (!m_decoded) {
        const int lease = m_files.Lease(m_fd);
        if (lease == -EAGAIN || m_watch.Stirred())
            return Changed();
        if (lease >= 0)
            return {};
        // Without a lease nothing tells the save's own writes from another's, and a watch may
        // not see another machine's: the bytes a load read are read again.
        m_watch.Off();
        if (!std::exchange(m_adopted, false))
            return {};
        m_headHash.reset();
        if (Outcome s = Recognise(); !s)
            return s;
        return m_decoded ? Changed() : Outcome{};
    }
    m_watch.Off();  // a decoded state is checked by its content, right before and after the swap
    const int fd = m_files.Open(m_target, OpenMode::Read);
    if (fd < 0)
        return Failure("Cannot open", -fd);
    FileStat reopened;
    const int error = m_files.Stat(fd, reopened);
    if (error < 0 || !reopened.SameFile(m_stat)) {
        m_files.Close(fd);
        return error < 0 ? Failure("Cannot examine", -error) : Changed();
    }
    m_files.Close(m_fd);
    m_fd = fd;
    return {};
}

// The bytes a watched load read, where the file is still the one it read: same identity, length
// and times, and nothing seen since (the watch was asked when it was taken over). For the reload
// after a save, only the rest of the hashed span: the bytes the save wrote are read.
bool StateFile::AdoptInPlace(Outcome& result)
{
    std::optional<InPlaceCopy> copy = std::exchange(m_expectedInPlace, std::nullopt);
    const FileStat& was = copy ? copy->stat : m_stat;
    if (!copy || !m_watch.On() || !was.Untouched(m_stat) || was.changedNs != m_stat.changedNs) {
        if (copy)  // a watch of its own, set before this open reads the file
            m_watch = m_writable ? FileWatch(m_files, m_fd) : FileWatch();
        return false;
    }
    if (!m_writable) {
        m_head.Reset(static_cast<std::size_t>(std::min({m_stat.size, kHashedSpan, kFieldSpan})));
        result = ReadFile(0, m_head.data(), m_head.size());
        // Changed since the save's last write, the file is read whole.
        if (result && m_watch.Stirred()) {
            m_watch.Off();
            return false;
        }
        m_restHash = copy->restHash;
        m_restHashed = true;
        m_kind = copy->kind;
        m_workRam = copy->workRam;
        return true;
    }
    m_head = std::move(copy->head);
    m_restHash = copy->restHash;
    m_restHashed = true;
    m_headHash = copy->hash;
    m_kind = copy->kind;
    m_workRam = copy->workRam;
    m_adopted = true;
    return true;
}

bool StateFile::Marked() const
{
    return m_decoded || HasZsnesMark(m_head.Bytes());
}

std::optional<std::uint64_t> StateFile::RestHash() const
{
    return !m_decoded && m_restHashed ? std::optional(m_restHash) : std::nullopt;
}

std::optional<InPlaceCopy> StateFile::TakeInPlace()
{
    if (m_fd >= 0 || m_decoded || m_writable || !m_watch.On() || !m_restHashed)
        return std::nullopt;
    const std::uint64_t hash = HeadHashOf();
    return InPlaceCopy{
        m_path, m_stat, std::move(m_head), m_restHash, hash, m_kind, m_workRam, std::move(m_watch)};
}

Outcome StateFile::Recognise()
{
    std::array<std::uint8_t, kEncodedHeadSize> head{};
    const auto headSize
        = static_cast<std::size_t>(std::min<std::uint64_t>(head.size(), m_stat.size));
    if (Outcome s = ReadFile(0, head.data(), headSize); !s)
        return s;
    if (IsEncodedState({head.data(), headSize}, m_stat.size))
        return Decode();
    if (m_stat.size < kMinimumSize)
        return {Quoted(m_path) + " is " + std::to_string(m_stat.size)
            + " bytes long; a save state must be at least " + std::to_string(kMinimumSize)
            + " bytes long."};
    std::array<std::uint8_t, kMarkersSize> markers{};
    if (Outcome s = ReadHashed(m_stat.size, m_head, m_restHash, markers.data()); !s)
        return s;
    m_restHashed = true;
    const std::uint64_t hashed = std::min(m_stat.size, kHashedSpan);
    auto markerAt = [&](std::uint64_t workRam) {
        const std::uint64_t at = workRam + kMarkerDistance;
        return at + kMarker.size() <= hashed
            && std::equal(kMarker.begin(), kMarker.end(), markers.begin() + (at - kMarkersAt));
    };
    const bool original = markerAt(kOriginalLayout.workRam);
    Layout layout = kOriginalLayout;
    for (const Layout& moved : kMovedLayouts)
        if (markerAt(moved.workRam) && !original)
            layout = moved;
    m_kind = layout.kind;
    m_workRam = layout.workRam;
    return {};
}

// The first bytes of a file of `size` bytes into `head`; the rest of its hashed span hashed into
// `restHash` and, with `markers`, the bytes where the layouts keep their markers copied there.
Outcome StateFile::ReadHashed(
    std::uint64_t size, ReadBuffer& head, std::uint64_t& restHash, std::uint8_t* markers)
{
    const std::uint64_t hashed = std::min(size, kHashedSpan);
    head.Reset(static_cast<std::size_t>(std::min(hashed, kFieldSpan)));
    if (Outcome s = ReadFile(0, head.data(), head.size()); !s)
        return s;
    const std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(
        XXH3_createState(), XXH3_freeState);
    if (!state || XXH3_64bits_reset(state.get()) != XXH_OK)
        throw std::bad_alloc();
    // On the stack, the chunk's memory stays mapped from load to load; every byte is read over.
    std::array<std::uint8_t, kChunkSize> chunk;
    for (std::uint64_t at = head.size(); at < hashed;) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, hashed - at));
        if (Outcome s = ReadFile(at, chunk.data(), n); !s)
            return s;
        XXH3_64bits_update(state.get(), chunk.data(), n);
        const std::uint64_t from = std::max(at, kMarkersAt);
        const std::uint64_t to = std::min(at + n, kMarkersAt + kMarkersSize);
        if (markers && from < to)
            std::memcpy(markers + (from - kMarkersAt), chunk.data() + (from - at), to - from);
        at += n;
    }
    restHash = XXH3_64bits_digest(state.get());
    return {};
}

Outcome StateFile::Decode()
{
    if (m_stat.size > kMaxDecodedSize)
        return {Quoted(m_path) + " is " + std::to_string(m_stat.size)
            + " bytes long, more than any save state of its kind."};
    // Every byte is read over right away: no need to clear it first.
    const auto file = std::make_unique_for_overwrite<std::uint8_t[]>(m_stat.size);
    const std::span<const std::uint8_t> bytes(file.get(), m_stat.size);
    if (Outcome s = ReadFile(0, file.get(), bytes.size()); !s)
        return s;
    m_opened = PrintOf(m_stat, XXH3_64bits(bytes.data(), bytes.size()), true);
    const std::optional<DecodedCopy> expected = std::exchange(m_expected, std::nullopt);
    if (expected && expected->path == m_path && expected->print.SameContent(m_opened))
        return Adopt(std::move(*expected));
    auto decoded = DecodeState(bytes);
    if (const auto* error = std::get_if<std::string>(&decoded))
        return {Quoted(m_path) + ": " + *error};
    auto& state = std::get<DecodedState>(decoded);
    return Adopt({m_path, m_opened, std::move(state.format), std::move(state.plain)});
}

Outcome StateFile::Adopt(DecodedCopy copy)
{
    m_codec = std::move(copy.format);
    m_plain = std::move(copy.plain);
    m_decoded = true;
    m_inSync = true;
    m_kind = m_codec.kind;
    m_workRam = m_codec.wramOffset;
    return {};
}

std::optional<DecodedCopy> StateFile::TakeDecoded()
{
    if (!m_decoded || !m_inSync)
        return std::nullopt;
    m_inSync = false;
    return DecodedCopy{m_path, m_opened, m_codec, std::move(m_plain)};
}

Outcome StateFile::Close()
{
    if (m_fd < 0)
        return {};
    Outcome written;
    if (m_changed)
        written = WriteOut();
    else if (!m_decoded && m_writable) {  // what the words that follow expect to find
        if (const int error = m_files.Stat(m_fd, m_stat); error < 0)
            written = Failure("Cannot examine", -error);
        (void)m_watch.Stirred();  // the lease still holds: the save's own writes
    }
    m_changed = false;
    const int fd = m_fd;
    m_fd = -1;
    if (const int error = m_files.Close(fd); error < 0 && written)
        return Failure("Cannot close", -error);
    return written;
}

Outcome StateFile::StillUntouched()
{
    FileStat now;
    if (const int error = m_files.Stat(m_fd, now); error < 0)
        return Failure("Cannot examine", -error);
    return now.Untouched(m_stat) ? Outcome{} : Changed();
}

Outcome StateFile::Changed() const
{
    return {ChangedWhileSaving(m_path)};
}

Outcome StateFile::HashOpened(std::uint64_t& hash)
{
    const auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(m_stat.size);
    if (Outcome s = ReadFile(0, bytes.get(), m_stat.size); !s)
        return s;
    hash = XXH3_64bits(bytes.get(), m_stat.size);
    return {};
}

// The old file is still at `path` (the one that was opened, or after the swap the name it took),
// with the content it had then; with a lease, nobody has started opening it for writing either.
Outcome StateFile::Unchanged(const std::string& path, bool leased)
{
    FileStat now;
    if (m_files.StatPath(path, now) < 0 || !now.SameFile(m_stat))
        return Changed();
    if (m_files.Stat(m_fd, now) < 0 || !now.Untouched(m_stat))
        return Changed();
    if (leased && m_files.LeaseHeld(m_fd) != 1)
        return Changed();
    // Times can miss a write on a filesystem that keeps them coarse; the content cannot.
    std::uint64_t hash = 0;
    if (Outcome s = HashOpened(hash); !s || hash != m_opened.hash)
        return Changed();
    return {};
}

namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The one name a save gives its new copy, so that a copy left by a save that was killed is
// found and replaced by the next one.
std::string TempName(const std::string& path, std::string_view role)
{
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return folder + "." + NameOf(path) + ".valdane-" + std::string(role);
}

// Writes all `size` bytes at `at`, again after an interruption: 0, or the error (EIO where the
// system wrote nothing without saying why).
int WriteAll(FileSystem& files, int fd, const void* data, std::uint64_t size, std::uint64_t at)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::uint64_t done = 0; done < size;) {
        const std::int64_t n = files.Write(fd, bytes + done, size - done, at + done);
        if (n == -EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? static_cast<int>(-n) : EIO;
        done += static_cast<std::uint64_t>(n);
    }
    return 0;
}

// What the editor writes on each backup it makes: the name of the file it keeps. A later save
// replaces a NAME.bak only when it carries this for NAME; any other file there is someone's own.
constexpr const char* kBackupMark = "user.valdane.backup-of";

Outcome NotOurs(const std::string& state, const std::string& name, bool unmarkable)
{
    return {"Cannot keep a backup of " + Quoted(state) + ": " + Quoted(name)
        + (unmarkable
                ? " is already there, and this file system cannot show that this editor made it,"
                : " is already there and was not made by this editor,")
        + " so it is left as it is.\nMove that file elsewhere, or turn the backup off, then save "
          "again."};
}

// The NAME.bak at `name` is one this editor made for the file it keeps (`mark`), so a new one may
// take its place. Where the file system keeps no user attributes no backup can carry the mark,
// and none found there is replaced.
Outcome OurBackup(
    FileSystem& files, const std::string& state, const std::string& name, const std::string& mark)
{
    std::string value;
    const int got = files.GetAttribute(name, kBackupMark, value);
    if (got == 0 && value == mark)
        return {};
    if (got < 0 && got != -ENODATA && got != -ENOTSUP)
        return {"Cannot keep a backup of " + Quoted(state) + " in " + Quoted(name) + ": "
            + std::strerror(-got) + "."};
    return NotOurs(state, name, got == -ENOTSUP);
}

}  // namespace

Outcome StateFile::WriteBackup(std::string& backup)
{
    backup.clear();
    if (m_stat.size > kMaxBackupSize)
        return {};
    const std::string name = m_target + ".bak";
    auto failure = [&](int error) {
        return Outcome{"Cannot keep a backup of " + Quoted(m_path) + " in " + Quoted(name) + ": "
            + std::strerror(error) + "."};
    };
    FileStat old;
    const bool replacing = m_files.StatPath(name, old) == 0;
    if (replacing && !old.regular)
        return {"Cannot keep a backup of " + Quoted(m_path) + ": " + Quoted(name)
            + " is not a regular file."};
    const std::string mark = NameOf(m_target);
    if (replacing)
        if (Outcome s = OurBackup(m_files, m_path, name, mark); !s)
            return s;
    const auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(m_stat.size);
    if (Outcome s = ReadFile(0, bytes.get(), m_stat.size); !s)
        return s;
    const std::string temp = TempName(m_target, "bak");
    m_files.Remove(temp);  // left by a save that was killed
    int fd = m_files.Open(FolderOf(m_target), OpenMode::CreateUnnamed);
    bool named = false;  // the copy has the name `temp`
    if (fd < 0) {
        fd = m_files.Open(temp, OpenMode::CreateNew);
        named = fd >= 0;
    }
    if (fd < 0)
        return failure(-fd);
    int error = WriteAll(m_files, fd, bytes.get(), m_stat.size, 0);
    (void)m_files.SetOwner(fd, m_stat.owner, m_stat.group);  // as far as this process may
    if (error == 0)
        error = -m_files.SetPermissions(fd, m_stat.permissions);
    // Without the mark the backup is still made; only a later save cannot replace it.
    if (error == 0)
        if (const int marked = m_files.SetAttribute(fd, kBackupMark, mark);
            marked < 0 && marked != -ENOTSUP)
            error = -marked;
    if (error == 0)
        error = -m_files.Sync(fd);
    bool placed = false;
    if (error == 0 && !replacing) {
        // A new name never replaces: a file that appeared there since the look above stays.
        error = -m_files.Link(fd, name);
        placed = error == 0;
    } else if (error == 0 && !named) {
        error = -m_files.Link(fd, temp);
        named = error == 0;
    }
    m_files.Close(fd);
    if (error == 0 && !placed) {
        error = -m_files.Rename(temp, name);
        named = error != 0;
    }
    if (named)
        m_files.Remove(temp);
    if (error == EEXIST && !replacing)
        return NotOurs(m_path, name, false);
    if (error != 0)
        return failure(error);
    if (const int synced = m_files.SyncFolder(FolderOf(m_target)); synced < 0)
        return failure(-synced);
    backup = name;
    return {};
}

Outcome StateFile::WriteOut()
{
    const auto encoded = EncodeState(m_codec, m_plain);
    if (const auto* error = std::get_if<std::string>(&encoded))
        return {"Cannot write " + Quoted(m_path) + ": " + *error};
    const auto& bytes = std::get<std::vector<std::uint8_t>>(encoded);

    // A new file beside the old one, complete and on disk before it takes the old one's place.
    // Without a name it cannot outlive a save that is killed.
    std::string temp;
    int fd = m_files.Open(FolderOf(m_target), OpenMode::CreateUnnamed);
    if (fd < 0) {  // a filesystem without unnamed files: a name of our own, stale copies replaced
        temp = TempName(m_target, "new");
        m_files.Remove(temp);
        fd = m_files.Open(temp, OpenMode::CreateNew);
    }
    if (fd < 0)
        return Failure("Cannot create a new file beside", -fd);
    bool inPlace = false;
    Outcome result = NewCopy(bytes, fd, inPlace);
    if (result)
        result = inPlace ? Overwrite(bytes, fd, temp) : Replace(fd, temp);
    if (fd >= 0)
        m_files.Close(fd);
    if (!temp.empty())
        m_files.Remove(temp);
    if (result) {
        m_opened = {};
        m_opened.size = bytes.size();
        m_opened.hash = XXH3_64bits(bytes.data(), bytes.size());
        m_inSync = true;
    }
    return result;
}

// The new content with the old file's owner, group, attributes and permissions, flushed. Where
// the new file cannot be given them, or the old one has other names that must keep seeing it,
// the content is to be written into the old file itself.
Outcome StateFile::NewCopy(const std::vector<std::uint8_t>& bytes, int fd, bool& inPlace)
{
    if (const int error = WriteAll(m_files, fd, bytes.data(), bytes.size(), 0); error != 0)
        return Failure("Cannot write a new copy of", error);
    FileStat fresh;
    if (const int error = m_files.Stat(fd, fresh); error < 0)
        return Failure("Cannot examine the new copy of", -error);
    inPlace = m_stat.links > 1;
    if (!inPlace && (fresh.owner != m_stat.owner || fresh.group != m_stat.group))
        inPlace = m_files.SetOwner(fd, m_stat.owner, m_stat.group) < 0;
    if (!inPlace)
        inPlace = m_files.CopyAttributes(m_fd, fd) < 0;
    if (const int error = m_files.SetPermissions(fd, m_stat.permissions); error < 0)
        return Failure("Cannot give the new copy the permissions of", -error);
    if (const int error = m_files.Sync(fd); error < 0)
        return Failure("Cannot flush the new copy of", -error);
    return {};
}

// Swaps the new copy in, then makes sure the old file was left alone all along: a change to it
// right before or during the swap swaps it back.
Outcome StateFile::Replace(int fd, std::string& temp)
{
    // A lease refused because another program has the file open for writing: it is writing.
    const int lease = m_files.Lease(m_fd);
    if (lease == -EAGAIN)
        return Changed();
    const bool leased = lease == 0;
    FileStat fresh;
    if (const int error = m_files.Stat(fd, fresh); error < 0)
        return Failure("Cannot examine the new copy of", -error);
    if (Outcome s = Unchanged(m_target, leased); !s)
        return s;
    if (temp.empty()) {
        temp = TempName(m_target, "new");
        int error = m_files.Link(fd, temp);
        if (error == -EEXIST) {  // left by a save that was killed
            m_files.Remove(temp);
            error = m_files.Link(fd, temp);
        }
        if (error < 0) {
            temp.clear();
            return Failure("Cannot name the new copy of", -error);
        }
    }
    // Swapped, the old file keeps a name until it is known to be unchanged; without a swap (a
    // filesystem that has none), it gets a second name for that time.
    std::string old = temp;
    bool swapped = m_files.Exchange(temp, m_target) == 0;
    if (!swapped) {
        old = TempName(m_target, "old");
        m_files.Remove(old);
        if (const int error = m_files.Link(m_fd, old); error < 0)
            return Failure("Cannot put the new copy in place of", -error);
        if (const int error = m_files.Rename(temp, m_target); error < 0) {
            m_files.Remove(old);
            return Failure("Cannot put the new copy in place of", -error);
        }
        temp = old;  // what is left to remove
    }
    if (!Unchanged(old, leased)) {
        // The other program's file goes back, unless it has already put one of its own there.
        FileStat now;
        if (m_files.StatPath(m_target, now) == 0 && now.SameFile(fresh)) {
            if (swapped)
                m_files.Exchange(temp, m_target);
            else if (m_files.Rename(old, m_target) == 0)
                temp.clear();
        }
        return Changed();
    }
    m_files.Remove(old);
    temp.clear();
    if (const int error = m_files.SyncFolder(FolderOf(m_target)); error < 0)
        return Failure("Cannot flush the folder of", -error);
    return {};
}

// The old file keeps its identity: the new content goes into it once a complete copy of it is on
// disk beside it, so that a failure part-way leaves that copy.
Outcome StateFile::Overwrite(const std::vector<std::uint8_t>& bytes, int fd, std::string& temp)
{
    if (temp.empty()) {
        temp = TempName(m_target, "new");
        int error = m_files.Link(fd, temp);
        if (error == -EEXIST) {
            m_files.Remove(temp);
            error = m_files.Link(fd, temp);
        }
        if (error < 0) {
            temp.clear();
            return Failure("Cannot name the new copy of", -error);
        }
    }
    if (const int error = m_files.SyncFolder(FolderOf(m_target)); error < 0)
        return Failure("Cannot flush the folder of", -error);
    const int out = m_files.Open(m_target, OpenMode::ReadWrite);
    if (out < 0)
        return Failure("Cannot open", -out);
    auto fail = [&](Outcome o) {
        m_files.Close(out);
        return o;
    };
    FileStat same;
    if (m_files.Stat(out, same) < 0 || !same.SameFile(m_stat))
        return fail(Changed());
    if (Outcome s = Unchanged(m_target, false); !s)
        return fail(s);
    if (const int error = WriteAll(m_files, out, bytes.data(), bytes.size(), 0); error != 0) {
        temp.clear();  // the complete copy stays for the user
        return fail(Failure("Cannot write to", error));
    }
    if (const int error = m_files.Truncate(out, bytes.size()); error < 0) {
        temp.clear();
        return fail(Failure("Cannot write to", -error));
    }
    if (const int error = m_files.Sync(out); error < 0) {
        temp.clear();
        return fail(Failure("Cannot flush", -error));
    }
    if (const int error = m_files.Close(out); error < 0) {
        temp.clear();
        return Failure("Cannot close", -error);
    }
    return {};
}

Outcome StateFile::ReadFile(std::uint64_t at, void* data, std::size_t size)
{
    auto* bytes = static_cast<unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const std::int64_t n = m_files.Read(m_fd, bytes + done, size - done, at + done);
        if (n == -EINTR)
            continue;
        if (n < 0)
            return Failure("Cannot read", static_cast<int>(-n));
        if (n == 0)  // the size was checked: the file shrank since it was opened
            return Shrunk();
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// Where an editor offset lies in the decoded bytes, if inside their work RAM.
std::optional<std::uint64_t> StateFile::InWorkRam(std::uint32_t offset, std::size_t size) const
{
    const std::uint64_t at = offset - kWorkRamStart + m_workRam;
    if (offset < kWorkRamStart || at + size > m_workRam + kWramSize || at + size > m_plain.size())
        return std::nullopt;
    return at;
}

Outcome StateFile::Read(std::uint32_t offset, void* data, std::size_t size)
{
    if (m_fd < 0)
        return {"The save state is not open."};
    if (m_decoded) {
        const auto at = InWorkRam(offset, size);
        if (!at)
            return {"Offset 0x" + ToHex(offset) + " lies outside the work RAM."};
        std::memcpy(data, m_plain.data() + *at, size);
        return {};
    }
    const std::uint64_t at = offset - kWorkRamStart + m_workRam;
    if (at + size > m_stat.size)
        return {Quoted(m_path) + " ends before offset 0x" + ToHex(at + size - 1) + "."};
    if (at + size <= m_head.size()) {
        std::memcpy(data, m_head.data() + at, size);
        return {};
    }
    return ReadFile(at, data, size);
}

Outcome StateFile::Write(std::uint32_t offset, const void* data, std::size_t size)
{
    if (m_fd < 0)
        return {"The save state is not open."};
    if (m_decoded) {
        const auto at = InWorkRam(offset, size);
        if (!m_writable)
            return {"The save state is open for reading only."};
        if (!at)
            return {"Offset 0x" + ToHex(offset) + " lies outside the work RAM."};
        std::memcpy(m_plain.data() + *at, data, size);
        m_changed = true;
        m_inSync = false;
        return {};
    }
    const std::uint64_t at = offset - kWorkRamStart + m_workRam;
    // Writing past the end would grow the file; a save state never changes its length.
    if (at + size > m_stat.size)
        return {Quoted(m_path) + " ends before offset 0x" + ToHex(at + size - 1) + "."};
    if (const int error = WriteAll(m_files, m_fd, data, size, at); error != 0)
        return Failure("Cannot write to", error);
    m_headHash.reset();
    if (at + size <= m_head.size())
        std::memcpy(m_head.data() + at, data, size);
    else if (at < kHashedSpan)  // past the fields: the rest is hashed again when asked
        m_restHashed = false;
    return {};
}

Outcome StateFile::GetByte(std::uint32_t offset, std::uint8_t& value)
{
    return Read(offset, &value, 1);
}

Outcome StateFile::GetBytes(std::uint32_t offset, std::span<std::uint8_t> bytes)
{
    return Read(offset, bytes.data(), bytes.size());
}

Outcome StateFile::GetInt16(std::uint32_t offset, std::int16_t& value)
{
    unsigned char bytes[2] = {};
    Outcome status = Read(offset, bytes, 2);
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
    return status;
}

Outcome StateFile::PutByte(std::uint32_t offset, std::uint8_t value)
{
    return Write(offset, &value, 1);
}

Outcome StateFile::PutInt16(std::uint32_t offset, std::int16_t value)
{
    const auto word = static_cast<std::uint16_t>(value);
    const unsigned char bytes[2]
        = {static_cast<unsigned char>(word & 0xFF), static_cast<unsigned char>(word >> 8)};
    return Write(offset, bytes, 2);
}

Outcome StateFile::TakeFingerprint(Fingerprint& print)
{
    if (m_fd < 0)
        return {"The save state is not open."};
    if (m_decoded) {  // read whole when it was opened
        print = m_opened;
        return {};
    }
    FileStat now;
    if (const int error = m_files.Stat(m_fd, now); error < 0)
        return Failure("Cannot examine", -error);
    // The bytes read when the file was opened, with the editor's own writes since; a file whose
    // length changed meanwhile is read again.
    if (now.size != m_stat.size || !m_restHashed) {
        ReadBuffer head;
        std::uint64_t restHash = 0;
        if (Outcome s = ReadHashed(now.size, head, restHash, nullptr); !s)
            return s;
        print = PrintOf(now, HeadHash(head.Bytes(), restHash), now.size <= kHashedSpan);
        return {};
    }
    if (!m_headHash)  // kept until the next write
        m_headHash = HeadHash(m_head.Bytes(), m_restHash);
    print = PrintOf(now, *m_headHash, now.size <= kHashedSpan);
    return {};
}

std::uint64_t StateFile::HeadHashOf() const
{
    return m_headHash ? *m_headHash : HeadHash(m_head.Bytes(), m_restHash);
}

Outcome PutWord(StateFile& file, std::uint32_t offset, std::uint16_t value)
{
    if (Outcome s = file.PutByte(offset, static_cast<std::uint8_t>(value & 0xFF)); !s)
        return s;
    return file.PutByte(offset + 1, static_cast<std::uint8_t>(value >> 8));
}

Outcome PutWord(std::uint32_t offset, std::uint16_t value, InPlaceFile& file, FileSystem& files)
{
    const std::array bytes{
        static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
    const std::uint64_t at = offset - kWorkRamStart + file.workRam;
    if (offset < kWorkRamStart || at + 2 > file.stat.size)
        return {Quoted(file.path) + " ends before offset 0x" + ToHex(at + 1) + "."};
    const int fd = files.Open(file.path, OpenMode::ReadWrite);
    if (fd < 0)
        return {"Cannot open " + Quoted(file.path) + ": " + std::strerror(-fd) + "."};
    auto fail = [&](Outcome o) {
        files.Close(fd);
        return o;
    };
    // Another file renamed to its name, or this one written or held open by another program since
    // the last word: the rest of the words would land in something else than what was saved.
    // Between two leases only another program can have changed it.
    FileStat now;
    const int lease = files.Lease(fd);
    if (lease == -EAGAIN || file.watch.Stirred() || files.Stat(fd, now) < 0
        || !now.Untouched(file.stat))
        return fail({ChangedWhileSaving(file.path)});
    if (lease < 0)
        file.watch.Off();
    for (std::uint64_t k = 0; k < 2; ++k) {
        std::int64_t n = -EINTR;
        while (n == -EINTR)
            n = files.Write(fd, &bytes[k], 1, at + k);
        if (n <= 0)
            return fail({"Cannot write to " + Quoted(file.path) + ": "
                + std::strerror(n < 0 ? static_cast<int>(-n) : EIO) + "."});
    }
    if (const int error = files.Stat(fd, file.stat); error < 0)
        return fail({"Cannot examine " + Quoted(file.path) + ": " + std::strerror(-error) + "."});
    (void)file.watch.Stirred();  // under the lease: these two writes
    if (const int error = files.Close(fd); error < 0)
        return {"Cannot close " + Quoted(file.path) + ": " + std::strerror(-error) + "."};
    return {};
}

std::string ChangedWhileSaving(const std::string& path)
{
    return Quoted(path) + " changed while saving; the emulator's version is kept.";
}

}  // namespace valdane::storage
