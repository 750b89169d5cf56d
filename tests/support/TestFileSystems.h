// File systems for tests: the real one with chosen calls replaced, and one kept in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "storage/ForwardingFileSystem.h"

namespace valdane::fixture {

// Another file system (the operating system's unless given), but any call can be replaced for one
// test; `real` is the one underneath.
class HookedFileSystem : public storage::ForwardingFileSystem
{
public:
    // Without an argument the hooks wrap the operating system's file system. The same base is
    // handed to ForwardingFileSystem.
    explicit HookedFileSystem(storage::FileSystem& base = storage::RealFileSystem())
        : ForwardingFileSystem(base)
        , real(base)
    { }
    // A reference only: the base must outlive this object.
    storage::FileSystem& real;
    // Each hook, when set, answers the call of the same name. Left empty, the call goes straight
    // to real. A hook can call real itself to fail only some cases, for example only creating
    // modes in Open.
    std::function<int(const std::string&, storage::OpenMode)> open;
    std::function<int(int, storage::FileStat&)> stat;
    std::function<std::int64_t(int, void*, std::size_t, std::uint64_t)> read;
    std::function<std::int64_t(int, const void*, std::size_t, std::uint64_t)> write;
    std::function<int(int)> sync;
    std::function<int(int)> close;
    std::function<int(const std::string&, const std::string&)> rename;
    std::function<int(const std::string&, const std::string&)> exchange;
    std::function<int(int, const std::string&)> link;
    std::function<int(const std::string&)> syncFolder;
    std::function<int(int, std::uint32_t, std::uint32_t)> setOwner;
    std::function<int(int, int)> copyAttributes;
    std::function<int(int)> lease;
    std::function<int(int, const std::string&, const std::string&)> setAttribute;
    std::function<int(const std::string&, const std::string&, std::string&)> getAttribute;
    std::function<int(int)> watch;

    // Every override below follows one pattern. Calls with no override here, such as
    // SetPermissions, Remove, Truncate or Lock, have no hook.
    int Open(const std::string& path, storage::OpenMode mode) override
    {
        return open ? open(path, mode) : real.Open(path, mode);
    }
    int Stat(int fd, storage::FileStat& s) override
    {
        return stat ? stat(fd, s) : real.Stat(fd, s);
    }
    std::int64_t Read(int fd, void* data, std::size_t size, std::uint64_t offset) override
    {
        return read ? read(fd, data, size, offset) : real.Read(fd, data, size, offset);
    }
    std::int64_t Write(int fd, const void* data, std::size_t size, std::uint64_t offset) override
    {
        return write ? write(fd, data, size, offset) : real.Write(fd, data, size, offset);
    }
    int Sync(int fd) override { return sync ? sync(fd) : real.Sync(fd); }
    int Close(int fd) override { return close ? close(fd) : real.Close(fd); }
    int Rename(const std::string& from, const std::string& to) override
    {
        return rename ? rename(from, to) : real.Rename(from, to);
    }
    int SyncFolder(const std::string& folder) override
    {
        return syncFolder ? syncFolder(folder) : real.SyncFolder(folder);
    }
    int SetOwner(int fd, std::uint32_t owner, std::uint32_t group) override
    {
        return setOwner ? setOwner(fd, owner, group) : real.SetOwner(fd, owner, group);
    }
    int CopyAttributes(int from, int to) override
    {
        return copyAttributes ? copyAttributes(from, to) : real.CopyAttributes(from, to);
    }
    int Exchange(const std::string& a, const std::string& b) override
    {
        return exchange ? exchange(a, b) : real.Exchange(a, b);
    }
    int Link(int fd, const std::string& path) override
    {
        return link ? link(fd, path) : real.Link(fd, path);
    }
    int Lease(int fd) override { return lease ? lease(fd) : real.Lease(fd); }
    int SetAttribute(int fd, const std::string& name, const std::string& value) override
    {
        return setAttribute ? setAttribute(fd, name, value) : real.SetAttribute(fd, name, value);
    }
    int GetAttribute(const std::string& path, const std::string& name, std::string& value) override
    {
        return getAttribute ? getAttribute(path, name, value)
                            : real.GetAttribute(path, name, value);
    }
    int Watch(int fd) override { return watch ? watch(fd) : real.Watch(fd); }
};

// Regular files in memory, with the system calls' meaning: an open descriptor keeps its file
// through a rename or removal of the path, writes past the end grow the file. Paths are taken as
// they are: no folders, no links; an unnamed file gets its name from Link. A watch counts the
// writes, truncations, permission changes, renames and removals of its file.
class MemoryFileSystem : public storage::FileSystem
{
public:
    // Replaces any file at the path, with 0644 permissions unless given.
    void Put(
        const std::string& path, std::vector<std::uint8_t> bytes, std::uint32_t permissions = 0644);
    bool Exists(const std::string& path) const { return m_files.count(path) != 0; }
    const std::vector<std::uint8_t>& Bytes(const std::string& path) const;
    std::uint32_t Permissions(const std::string& path) const;
    std::vector<std::string> Paths() const;
    // Watches count as open, so a test expecting zero also sees a watch that was never closed.
    int OpenDescriptors() const { return static_cast<int>(m_open.size() + m_watches.size()); }

    int Open(const std::string& path, storage::OpenMode mode) override;
    int Stat(int fd, storage::FileStat& stat) override;
    std::int64_t Read(int fd, void* data, std::size_t size, std::uint64_t offset) override;
    std::int64_t Write(int fd, const void* data, std::size_t size, std::uint64_t offset) override;
    int Sync(int fd) override;
    int SetPermissions(int fd, std::uint32_t permissions) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int StatPath(const std::string& path, storage::FileStat& stat) override;
    int ResolvePath(const std::string& path, std::string& resolved) override;
    int Truncate(int fd, std::uint64_t size) override;
    int SyncFolder(const std::string& folder) override;
    int SetOwner(int fd, std::uint32_t owner, std::uint32_t group) override;
    int CopyAttributes(int from, int to) override;
    int Exchange(const std::string& a, const std::string& b) override;
    int Link(int fd, const std::string& path) override;
    int Lock(int fd) override;
    int Lease(int fd) override;
    int LeaseHeld(int fd) override;
    int SetAttribute(int fd, const std::string& name, const std::string& value) override;
    int GetAttribute(const std::string& path, const std::string& name, std::string& value) override;
    int Watch(int fd) override;
    int Events(int watch) override;

private:
    // One file's content and metadata, shared by every path and descriptor that refers to it.
    struct File
    {
        std::vector<std::uint8_t> bytes;
        std::uint32_t permissions = 0644;
        // A tick of m_clock, not a real time, so only the order of two values means anything.
        std::int64_t modifiedNs = 0;
        // Drawn from m_nextInode, so it stays unique even after the file is renamed.
        std::uint64_t inode = 0;
        std::map<std::string, std::string> attributes;
    };
    std::shared_ptr<File> NewFile(std::vector<std::uint8_t> bytes, std::uint32_t permissions);
    void Fill(const File& file, storage::FileStat& stat) const;
    struct Descriptor
    {
        std::shared_ptr<File> file;
        // False only for descriptors opened with OpenMode::Read. Write and Truncate refuse them
        // with EBADF.
        bool writable;
    };
    Descriptor* Find(int fd);
    // Tells every watch on the file (or on what a path names) that it changed.
    void Stir(const std::shared_ptr<File>& file);
    // Does nothing when the path names no file.
    void Stir(const std::string& path);
    struct Watched
    {
        // Weak, so a watch never keeps a removed file alive.
        std::weak_ptr<File> file;
        // Changes since the last Events call on this watch.
        int events = 0;
    };

    std::map<std::string, std::shared_ptr<File>> m_files;
    std::map<int, Descriptor> m_open;
    std::map<int, Watched> m_watches;
    // Starts at 3, past the standard stream numbers. Descriptors and watches share it.
    int m_nextFd = 3;
    // Advanced on each file creation, write and truncation.
    std::int64_t m_clock = 1;
    std::uint64_t m_nextInode = 1;
};

}  // namespace valdane::fixture
