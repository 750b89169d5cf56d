#pragma once

#include <cstdint>
#include <string>

namespace valdane::storage {

enum class OpenMode {
    Read,
    ReadWrite,  // an existing file, never created or truncated
    CreateNew,  // a new file for writing, only if nothing is at the path yet
    CreateUnnamed,  // a new file without a name in the folder at the path, for Link to name
};

struct FileStat
{
    bool regular = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;  // the inode's change time: any write, and more, moves it
    std::uint32_t permissions = 0;  // the permission bits, as chmod takes them
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t links = 1;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;

    bool SameFile(const FileStat& other) const
    {
        return device == other.device && inode == other.inode;
    }
    // Nobody wrote to it in between. The kernel hands out a finer time than its tick to a write
    // that follows a look at the times, so a write right after this check still shows.
    bool Untouched(const FileStat& other) const
    {
        return SameFile(other) && size == other.size && modifiedNs == other.modifiedNs;
    }
};

// The system calls the file layer makes. Whoever runs a load or save hands one in: the program the
// real one, tests one that keeps its files in memory or fails a chosen call. Each call answers as
// the system call does, with a failure given as the negated error number (-ENOENT).
class FileSystem
{
public:
    virtual ~FileSystem() = default;

    virtual int Open(const std::string& path, OpenMode mode) = 0;  // a descriptor
    virtual int Stat(int fd, FileStat& stat) = 0;
    // What is at the path, symbolic links followed.
    virtual int StatPath(const std::string& path, FileStat& stat) = 0;
    // The path with every symbolic link resolved, as an absolute path.
    virtual int ResolvePath(const std::string& path, std::string& resolved) = 0;
    virtual std::int64_t Read(int fd, void* data, std::size_t size, std::uint64_t offset) = 0;
    virtual std::int64_t Write(int fd, const void* data, std::size_t size, std::uint64_t offset)
        = 0;
    virtual int Truncate(int fd, std::uint64_t size) = 0;
    virtual int Sync(int fd) = 0;
    // Flushes a folder's entries, so that a rename in it survives a crash.
    virtual int SyncFolder(const std::string& folder) = 0;
    virtual int SetPermissions(int fd, std::uint32_t permissions) = 0;
    virtual int SetOwner(int fd, std::uint32_t owner, std::uint32_t group) = 0;
    // Every extended attribute of one open file (access lists included) onto another.
    virtual int CopyAttributes(int from, int to) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    // Swaps what two paths name, in one step.
    virtual int Exchange(const std::string& a, const std::string& b) = 0;
    // Gives the open file one more name (an unnamed one its first).
    virtual int Link(int fd, const std::string& path) = 0;
    virtual int Remove(const std::string& path) = 0;
    // An exclusive advisory lock on the open file or folder, without waiting: -EWOULDBLOCK while
    // another holds it. Closing the descriptor releases it.
    virtual int Lock(int fd) = 0;
    // A lease: on a file open for reading only, a read lease (another program opening it for
    // writing must wait until it is given up, and LeaseHeld then answers 0); otherwise a write
    // lease (another program opening it at all must wait). -EAGAIN while another program has it
    // open in a way the lease excludes. Closing the descriptor gives it up.
    virtual int Lease(int fd) = 0;
    virtual int LeaseHeld(int fd) = 0;  // 1 held, 0 another program is opening it, or -error
    // One extended attribute ("user.NAME"): set on an open file, read at a path without following
    // a symbolic link. -ENOTSUP where the file system keeps none, -ENODATA where the file has
    // none of that name.
    virtual int SetAttribute(int fd, const std::string& name, const std::string& value) = 0;
    virtual int GetAttribute(const std::string& path, const std::string& name, std::string& value)
        = 0;
    // A watch on the open file: it collects every write, truncation, change of attributes or
    // times, rename and removal of that file from now on, by any program. A descriptor to ask
    // Events with and to Close, or -error where the system cannot watch the file.
    virtual int Watch(int fd) = 0;
    // How many changes the watch collected since it was set or last asked (forgotten once told),
    // or -error.
    virtual int Events(int watch) = 0;
};

// The operating system's files.
FileSystem& RealFileSystem();

}  // namespace valdane::storage
