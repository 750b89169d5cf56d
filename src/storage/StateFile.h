#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/FileSystem.h"
#include "storage/FileWatch.h"
#include "storage/Fingerprint.h"
#include "storage/ReadBuffer.h"
#include "storage/StateCodec.h"

namespace valdane::storage {

// A failure is a value: empty means success, otherwise the reason in words for the user.
struct Outcome
{
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

// The highest offset the editor reads or writes is 0x10DE5, so a shorter file cannot be a save
// state it understands.
inline constexpr std::uint64_t kMinimumSize = 0x10DE6;

// Every value the editor owns lies in the console's work RAM. Its offsets are those of the layout
// that keeps the work RAM at 0xC13; a layout that keeps it elsewhere moves every offset alike.
inline constexpr std::uint64_t kWorkRamStart = 0xC13;

enum class Access { Read, ReadWrite };

// The largest file a save keeps a backup of.
inline constexpr std::uint64_t kMaxBackupSize = 16 * 1024 * 1024;

// A decoded state as one open of its file left it: what the file held and its plain bytes. Handed
// to the next open of the same file, it spares decompressing the file again while the file still
// holds those bytes.
struct DecodedCopy
{
    std::string path;
    Fingerprint print;
    StateFormat format;
    std::vector<std::uint8_t> plain;
};

// A ZSNES state as a load read it, with the watch set on the file before that read. While the
// watch has seen nothing and the file's identity, length and times are those the load saw, the
// next open of the same file for a save takes these bytes instead of reading and hashing the file
// again.
struct InPlaceCopy
{
    std::string path;
    FileStat stat;
    ReadBuffer head;
    std::uint64_t restHash = 0;
    std::uint64_t hash = 0;  // the fingerprint's
    StateKind kind = StateKind::Zsnes;
    std::uint64_t workRam = kWorkRamStart;
    FileWatch watch;
};

// The save state while one load or save run is in progress. It only ever opens an existing regular
// file, and every read and write is checked.
//
// A ZSNES state is read and written in place, byte by byte: nothing else of the file is touched,
// it is never created, truncated or grown. The other emulators' states are compressed or framed,
// so they are decoded into memory when opened; the primitives work on that copy, and closing a
// changed one writes the whole file anew beside the old one and swaps it in, so that a failure at
// any point leaves the old file whole. A symbolic link is followed: its target is what is
// written. The old file must still be the one that was opened, with the same content, right
// before the swap and right after it; otherwise the other program's version is put back.
class StateFile
{
public:
    explicit StateFile(FileSystem& files)
        : m_files(files)
    { }
    ~StateFile();
    StateFile(const StateFile&) = delete;
    StateFile& operator=(const StateFile&) = delete;

    // The plain bytes the file is known to decode to, for the next Open: taken when the file
    // still holds what the copy was made from, which Open checks by reading it.
    void Expect(DecodedCopy copy) { m_expected = std::move(copy); }
    // A ZSNES state: the next open for reading watches the file from before it reads it, so that
    // TakeInPlace can hand what it read to a save that follows.
    void WatchReads() { m_watchReads = true; }
    // What a watched read left, for the next Open of the same file for writing.
    void ExpectInPlace(InPlaceCopy copy) { m_expectedInPlace = std::move(copy); }
    std::optional<InPlaceCopy> TakeInPlace();
    // A ZSNES state: the hash of its hashed bytes past the fields, while no write went there.
    std::optional<std::uint64_t> RestHash() const;
    [[nodiscard]] Outcome Open(const std::string& path, Access access);
    // For a decoded state that was written to, this is where the file is written.
    [[nodiscard]] Outcome Close();
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }
    // Which kind of state the file is: "zsnes", "zsnes-2.1", "snes9x-gzip",
    // "retroarch-bsnes-115"...
    std::string_view FormatName() const { return Info(m_kind).id; }
    StateKind Kind() const { return m_kind; }
    // Whether the file carries an emulator's mark. One without any (not even ZSNES's header) is
    // read as a ZSNES state only because nothing else fits.
    bool Marked() const;
    // Writes go straight to the file (a ZSNES state); otherwise to the decoded copy until Close.
    bool InPlace() const { return !m_decoded; }
    // The file as it was opened, or for a state written in place as the last write left it.
    const FileStat& Stat() const { return m_stat; }
    // A copy of the file as it is now, NAME.bak beside it (beside a symbolic link's target),
    // complete and flushed before it takes that name; `backup` receives where. It replaces only an
    // older backup this editor made for the file, which it marks as such; anything else there
    // fails the backup. A file larger than kMaxBackupSize gets none and leaves `backup` empty.
    [[nodiscard]] Outcome WriteBackup(std::string& backup);
    // Nobody wrote to the file since it was opened (or, written in place, since the last write).
    [[nodiscard]] Outcome StillUntouched();
    // Where the work RAM's first byte lies in the file.
    std::uint64_t WorkRam() const { return m_workRam; }
    // A state written in place, once closed: the watch on it, for the words that follow.
    FileWatch TakeWatch() { return std::move(m_watch); }

    [[nodiscard]] Outcome GetByte(std::uint32_t offset, std::uint8_t& value);
    [[nodiscard]] Outcome GetInt16(std::uint32_t offset, std::int16_t& value);
    // A run of bytes in one read.
    [[nodiscard]] Outcome GetBytes(std::uint32_t offset, std::span<std::uint8_t> bytes);
    [[nodiscard]] Outcome PutByte(std::uint32_t offset, std::uint8_t value);
    [[nodiscard]] Outcome PutInt16(std::uint32_t offset, std::int16_t value);
    // Size, identity, times and a hash of the content (of a ZSNES state, of its first bytes, read
    // once when it was opened): the cost does not grow with the file.
    [[nodiscard]] Outcome TakeFingerprint(Fingerprint& print);
    // Once the file is done with: its plain bytes, if it is a decoded state and the file holds
    // them (as opened, or as written by Close).
    std::optional<DecodedCopy> TakeDecoded();

private:
    Outcome Recognise();
    bool AdoptInPlace(Outcome& result);
    std::uint64_t HeadHashOf() const;
    Outcome ResolveTarget();
    Outcome Decode();
    Outcome Adopt(DecodedCopy copy);
    Outcome WriteOut();
    Outcome NewCopy(const std::vector<std::uint8_t>& bytes, int fd, bool& inPlace);
    Outcome Replace(int fd, std::string& temp);
    Outcome Overwrite(const std::vector<std::uint8_t>& bytes, int fd, std::string& temp);
    Outcome Unchanged(const std::string& path, bool leased);
    Outcome Changed() const;
    Outcome HashOpened(std::uint64_t& hash);
    Outcome ReadHashed(
        std::uint64_t size, ReadBuffer& head, std::uint64_t& restHash, std::uint8_t* markers);
    Outcome ReadFile(std::uint64_t at, void* data, std::size_t size);
    std::optional<std::uint64_t> InWorkRam(std::uint32_t offset, std::size_t size) const;
    Outcome Read(std::uint32_t offset, void* data, std::size_t size);
    Outcome Write(std::uint32_t offset, const void* data, std::size_t size);
    Outcome Failure(std::string_view what, int error) const;
    Outcome Shrunk() const;

    FileSystem& m_files;
    int m_fd = -1;
    FileStat m_stat;
    std::string m_path;
    std::string m_target;  // the path with its symbolic links resolved
    StateKind m_kind = StateKind::Zsnes;
    std::uint64_t m_workRam = kWorkRamStart;  // where the work RAM's first byte lies
    // A decoded state: its form, its plain bytes and what the file held when it was opened.
    bool m_writable = false;
    bool m_decoded = false;
    bool m_changed = false;
    bool m_inSync = false;  // the file holds what m_plain encodes to
    std::optional<DecodedCopy> m_expected;
    StateFormat m_codec;
    std::vector<std::uint8_t> m_plain;
    Fingerprint m_opened;
    // A ZSNES state: its first bytes, every field's, as read when opened with the writes since,
    // and the hash of the rest of its hashed span (while no write went there).
    ReadBuffer m_head;
    std::uint64_t m_restHash = 0;
    bool m_restHashed = false;
    // Taken from an InPlaceCopy rather than read: its fingerprint's hash, until the first write.
    bool m_adopted = false;
    std::optional<std::uint64_t> m_headHash;
    bool m_watchReads = false;
    std::optional<InPlaceCopy> m_expectedInPlace;
    // A ZSNES state opened for writing: what happened to it since it was opened. While the save
    // holds its write lease nobody else can open the file, so what the watch sees then is the
    // save's own; what it sees while no lease is held is another program's.
    FileWatch m_watch;
};

// The ZSNES state an in-place save writes: the file its byte pass wrote through, as that pass
// left it. Every word reopens this file and nothing else.
struct InPlaceFile
{
    std::string path;
    FileStat stat;  // updated by every word
    std::uint64_t workRam = kWorkRamStart;
    FileWatch watch;  // set when the file was opened, emptied at every lease's end
};

// Writes a little-endian word: opens the file by its path, writes the low and the high byte, each
// on its own, closes it. The file opened must be the one the save wrote through, untouched since
// its last write (by its times and, where the system can watch it, by the watch); otherwise
// nothing is written and the save stops. Each word holds a write lease from before its check to
// its close.
[[nodiscard]] Outcome PutWord(
    std::uint32_t offset, std::uint16_t value, InPlaceFile& file, FileSystem& files);

// The same through a state already open for writing: how a decoded state takes its words.
[[nodiscard]] Outcome PutWord(StateFile& file, std::uint32_t offset, std::uint16_t value);

// Quoted file name for messages.
std::string Quoted(const std::string& path);

// What a save says when another program wrote the file while it was being saved.
std::string ChangedWhileSaving(const std::string& path);

}  // namespace valdane::storage
